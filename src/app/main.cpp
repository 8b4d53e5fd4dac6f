// marrowdeep: the game, its headless runner and the save-file tool.
#include <CLI/CLI.hpp>

#include <iostream>
#include <string>
#include <vector>

#include "app/Runner.h"
#include "app/SaveCommand.h"

int main(int argc, char** argv) {
    // marrowdeep save dump FILE | save write JSON OUT
    if (argc >= 2 && std::string(argv[1]) == "save")
        return md::runSaveCommand(std::vector<std::string>(argv + 2, argv + argc), std::cout,
                                  std::cerr);
    CLI::App app{"Marrowdeep: a top-down shooter in the dirt.", "marrowdeep"};
    app.set_version_flag("--version", std::string("marrowdeep ") + MD_VERSION);
    md::RunOptions o;
    app.add_option("--scene", o.scene, "Scene to start in")->capture_default_str();
    app.add_option("--data-dir", o.dataDir, "Folder for the profile, settings and log");
    std::uint64_t seed = 0;
    auto* seedOpt = app.add_option("--seed", seed, "Random seed (headless runs default to 0)");
    app.add_flag("--headless", o.headless, "Run without a window or sound device");
    app.add_flag("--no-draw", o.noDraw, "With --headless: draw only the frames a screenshot needs");
    app.add_option("--frames", o.frames, "Run this many frames (1/60 s each when headless), then exit")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--input", o.inputFile, "Play a timed input script (see README)")
        ->check(CLI::ExistingFile);
    app.add_option("--dump-state", o.dumpState, "Write the world's state as JSON at the end");
    app.add_option("--screenshot", o.screenshot, "Save the last frame as PNG");
    std::vector<std::string> every;
    app.add_option("--screenshot-every", every, "N DIR: save every Nth frame into DIR")
        ->expected(2);
    app.add_option("--width", o.width, "Window width")->check(CLI::Range(320, 7680));
    app.add_option("--height", o.height, "Window height")->check(CLI::Range(240, 4320));
    app.add_flag("--fullscreen", o.fullscreen, "Start full screen");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }
    if (*seedOpt) o.seed = seed;
    if (!every.empty()) {
        try {
            o.screenshotEvery = std::stol(every[0]);
        } catch (...) {
            o.screenshotEvery = 0;
        }
        if (o.screenshotEvery <= 0) {
            std::cerr << "--screenshot-every: N must be a positive number\n";
            return 2;
        }
        o.screenshotDir = every[1];
    }
    return md::runGame(o);
}
