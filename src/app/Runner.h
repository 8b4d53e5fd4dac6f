#pragma once
// The game's main loop, windowed or headless.
#include <cstdint>
#include <optional>
#include <string>

#include "run/GameRules.h"

namespace md {

struct RunOptions {
    std::string scene = rules::kTitleScene;
    std::string dataDir;
    std::optional<std::uint64_t> seed;
    bool headless = false;
    // Headless only: draw just the frames a screenshot takes (soak runs and bots go faster; the
    // world runs exactly as it does when every frame is drawn).
    bool noDraw = false;
    // Logs the cost of the start (to the first frame), of each scene load and of the frame that
    // switches scenes (thread CPU and wall time).
    bool timings = false;
    // A bot plays through the player's controls (see app/Autoplay.h).
    bool autoplay = false;
    long frames = -1;  // -1: until the window closes (headless runs need a count)
    std::string inputFile;
    std::string dumpState;
    std::string screenshot;
    long screenshotEvery = 0;
    std::string screenshotDir;
    int width = 1280, height = 720;
    bool fullscreen = false;
};

// Runs the game; returns the process exit code. Errors go to the log (stderr and
// <data folder>/log.txt).
int runGame(const RunOptions& options);

}  // namespace md
