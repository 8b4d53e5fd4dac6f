/*
 * Turns argv into RunOptions in two stages. CLI11 first sorts the flags, writing texts and
 * switches straight into the options but leaving numbers as local strings; these are then checked
 * one by one and stored. The first bad number ends the parse with code 2, and whatever was stored
 * before it stays in the options, so they are meant for use only when nothing is returned.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

#include <vector>

namespace md {

// Both bounds are inclusive, and out is written only on success. The length limit of 20 is the
// digit count of UINT64_MAX; leading zeros count towards it.
bool parseWholeNumber(const std::string& text, std::uint64_t min, std::uint64_t max,
                      std::uint64_t& out) {
    if (text.empty() || text.size() > 20) return false;
    std::uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // Tests for overflow before it can happen. With value at 1844674407370955161, a next digit
        // of 5 gives exactly UINT64_MAX and passes, while 6 lowers the limit to
        // 1844674407370955160 and is refused.
        if (value > (UINT64_MAX - digit) / 10) return false;
        value = value * 10 + digit;
    }
    if (value < min || value > max) return false;
    out = value;
    return true;
}

namespace {

// One numeric flag: its text as given, and how a refusal describes what it wants.
struct NumberFlag {
    const char* flag;
    const char* expected;  // "a whole number of frames"
    std::uint64_t min, max;
};

// The refusal is built from the flag's own entry: --width 100 is told to expect a whole number of
// pixels from 320 to 7680.
std::optional<std::uint64_t> readNumber(const NumberFlag& f, const std::string& text,
                                        std::ostream& err) {
    std::uint64_t value = 0;
    if (parseWholeNumber(text, f.min, f.max, value)) return value;
    err << "marrowdeep: " << f.flag << ": expected " << f.expected << " from " << f.min << " to "
        << f.max << ", got \"" << text << "\"\n";
    return std::nullopt;
}

}  // namespace

std::optional<int> parseCommandLine(int argc, const char* const* argv, RunOptions& o,
                                    std::ostream& out, std::ostream& err) {
    CLI::App app{"Marrowdeep: a top-down shooter in the dirt.", "marrowdeep"};
    app.set_version_flag("--version", std::string("marrowdeep ") + MD_VERSION);
    // Numbers are read as text and checked here: the library's own conversion takes hexadecimal,
    // wraps negative seeds and words its refusals in floating-point ranges.
    std::string seed, frames, width, height;
    // Holds N and DIR together; expected(2) below makes the library insist on both, so a filled
    // list can be read at 0 and 1.
    std::vector<std::string> every;
    // The help text shows whatever scene the caller put in the options beforehand as the default.
    app.add_option("--scene", o.scene, "Scene to start in")->capture_default_str();
    app.add_option("--data-dir", o.dataDir, "Folder for the profile, settings and log");
    app.add_option("--seed", seed,
                   "Random seed, 0 to 18446744073709551615 (headless runs default to 0)")
        ->type_name("N");
    app.add_flag("--headless", o.headless, "Run without a window or sound device");
    app.add_flag("--no-draw", o.noDraw, "With --headless: draw only the frames a screenshot needs");
    app.add_flag("--autoplay", o.autoplay,
                 "A bot plays the running scene through the player's controls");
    app.add_flag("--timings", o.timings,
                 "Log the start, first-frame and scene-switch times (CPU and wall)");
    app.add_option("--frames", frames,
                   "Run this many frames (1/60 s each when headless), then exit; at most " +
                       std::to_string(kMaxFrames))
        ->type_name("N");
    app.add_option("--input", o.inputFile, "Play a timed input script (see README)")
        ->check(CLI::ExistingFile);
    app.add_option("--dump-state", o.dumpState, "Write the world's state as JSON at the end");
    app.add_option("--screenshot", o.screenshot, "Save the last frame as PNG");
    app.add_option("--screenshot-every", every, "N DIR: save every Nth frame into DIR")
        ->expected(2);
    app.add_option("--width", width, "Window width, 320 to 7680")->type_name("W");
    app.add_option("--height", height, "Window height, 240 to 4320")->type_name("H");
    app.add_flag("--fullscreen", o.fullscreen, "Start full screen");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 also reports --help and --version by throwing; exit prints their text to out and
        // returns 0. Its various error codes all become 2.
        const int code = app.exit(e, out, err);
        return code == 0 ? 0 : 2;
    }

    static constexpr NumberFlag kSeed{"--seed", "a whole number", 0, UINT64_MAX};
    static constexpr NumberFlag kFrames{"--frames", "a whole number of frames", 0, kMaxFrames};
    // The minimum is 1 because the run loop takes 0 as no periodic screenshots, so asking for
    // every 0th frame is refused instead of quietly saving none.
    static constexpr NumberFlag kEvery{"--screenshot-every", "a whole number of frames", 1,
                                       kMaxFrames};
    static constexpr NumberFlag kWidth{"--width", "a whole number of pixels", 320, 7680};
    static constexpr NumberFlag kHeight{"--height", "a whole number of pixels", 240, 4320};
    if (!seed.empty()) {
        auto v = readNumber(kSeed, seed, err);
        if (!v) return 2;
        // Without the flag the seed stays unset, which lets runGame pick 0 for a headless run and
        // the clock otherwise.
        o.seed = *v;
    }
    if (!frames.empty()) {
        auto v = readNumber(kFrames, frames, err);
        if (!v) return 2;
        // The bounds were checked in 64 bits first, so narrowing to long here, or to int below,
        // loses nothing.
        o.frames = static_cast<long>(*v);
    }
    if (!width.empty()) {
        auto v = readNumber(kWidth, width, err);
        if (!v) return 2;
        o.width = static_cast<int>(*v);
    }
    if (!height.empty()) {
        auto v = readNumber(kHeight, height, err);
        if (!v) return 2;
        o.height = static_cast<int>(*v);
    }
    if (!every.empty()) {
        auto v = readNumber(kEvery, every[0], err);
        if (!v) return 2;
        o.screenshotEvery = static_cast<long>(*v);
        o.screenshotDir = every[1];
    }
    return std::nullopt;
}

}  // namespace md
