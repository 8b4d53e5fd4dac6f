// Same seed and same input give the same world, frame for frame; another seed does not.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "app/Runner.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"

namespace md {
namespace {

std::string runOnce(std::uint64_t seed, const std::string& dir, bool noDraw = false,
                    const std::string& screenshot = "") {
    RunOptions o;
    o.noDraw = noDraw;
    o.screenshot = screenshot;
    o.scene = "CoreDemo";
    o.headless = true;
    o.frames = 240;
    o.seed = seed;
    o.dataDir = dir + "/data";
    o.inputFile = dir + "/input.txt";
    o.dumpState = dir + "/dump-" + std::to_string(seed) + (noDraw ? "-nodraw" : "") + ".json";
    EXPECT_EQ(runGame(o), 0);
    auto text = files::read(o.dumpState, 64u << 20);
    return text ? *text : std::string();
}

TEST(Determinism, TwoHeadlessRunsWithTheSameSeedAndInputMatch) {
    Log::setConsoleLevel(LogLevel::Error);
    const std::string dir = std::string(MD_BINARY_DIR) + "/test-determinism";
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/input.txt") << "# walk right, then up\n10 key d down\n90 key d up\n"
                                         "100 key w down\n200 key w up\n";
    std::string a = runOnce(7, dir);
    std::string b = runOnce(7, dir);
    std::string c = runOnce(8, dir);
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    Json dump = Json::parse(a);
    EXPECT_EQ(dump["frame"], 240);
    EXPECT_EQ(dump["scene"], "CoreDemo");
    // The walker went right then up under the scripted keys, and dropped its sparks.
    for (const Json& o : dump["objects"])
        if (o["path"] == "/Walker") {
            EXPECT_GT(o["position"][0].get<double>(), 2.0);
            EXPECT_GT(o["position"][1].get<double>(), 2.0);
            EXPECT_EQ(o["components"][0]["spawned"], 15);
        }
    Log::setConsoleLevel(LogLevel::Info);
}

// The runs above are compared with each other inside one process; these are compared with what
// the same runs gave when the golden file was last written, so a change that moves the simulation
// (physics, the random draws, the frame order, a behaviour) shows even when it is deterministic.
// When a change is meant to move it, rewrite the file and commit it with the change:
//     MD_UPDATE_GOLDEN=1 build/tests/game_tests --gtest_filter='Determinism.*'
struct GoldenRun {
    const char* name;  // the key in the golden file
    const char* scene;
    std::uint64_t seed;
    long frames;
    const char* input;  // below tests/
};
const GoldenRun kGoldenRuns[] = {
    {"core-demo", "CoreDemo", 7, 240, "app/golden-walk.input"},
    {"player-tour", "test/Player", 3, 175, "player/tour.input"},
};
const char* const kGoldenFile = "app/determinism.golden";

// FNV-1a over the state dump's text: short enough to read in a diff, and any changed byte shows.
std::string hashOf(const std::string& text) {
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
    return out;
}

// "name hash" lines; '#' starts a comment.
std::map<std::string, std::string> readGolden(const std::string& file) {
    std::map<std::string, std::string> golden;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string name, hash;
        if (fields >> name >> hash) golden[name] = hash;
    }
    return golden;
}

TEST(Determinism, FixedRunsStillGiveTheirStoredStateHash) {
    Log::setConsoleLevel(LogLevel::Error);
    const std::string dir = std::string(MD_BINARY_DIR) + "/test-determinism-golden";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string goldenPath = std::string(MD_TEST_DIR) + "/" + kGoldenFile;
    const std::map<std::string, std::string> golden = readGolden(goldenPath);

    std::map<std::string, std::string> now;
    for (const GoldenRun& run : kGoldenRuns) {
        RunOptions o;
        o.scene = run.scene;
        o.headless = true;
        o.frames = run.frames;
        o.seed = run.seed;
        o.dataDir = dir + "/data-" + run.name;
        o.inputFile = std::string(MD_TEST_DIR) + "/" + run.input;
        o.dumpState = dir + "/" + run.name + ".json";
        ASSERT_EQ(runGame(o), 0) << run.name;
        auto text = files::read(o.dumpState, 64u << 20);
        ASSERT_TRUE(text) << run.name;
        now[run.name] = hashOf(*text);
    }
    Log::setConsoleLevel(LogLevel::Info);

    const char* update = std::getenv("MD_UPDATE_GOLDEN");
    if (update && *update && std::string(update) != "0") {
        std::ofstream out(goldenPath);
        out << "# State hashes of fixed headless runs (scene, seed, input: tests/app/"
               "DeterminismTest.cpp).\n"
               "# Rewritten by MD_UPDATE_GOLDEN=1 build/tests/game_tests "
               "--gtest_filter='Determinism.*'\n";
        for (const auto& [name, hash] : now) out << name << " " << hash << "\n";
        ASSERT_TRUE(out.good()) << "cannot write " << goldenPath;
        GTEST_SKIP() << "rewrote " << goldenPath;
    }
    for (const GoldenRun& run : kGoldenRuns) {
        auto it = golden.find(run.name);
        EXPECT_TRUE(it != golden.end() && it->second == now[run.name])
            << run.name << " (" << run.scene << ", seed " << run.seed << ", " << run.frames
            << " frames, " << run.input << "): the state hash is " << now[run.name]
            << ", the golden file says " << (it == golden.end() ? "nothing" : it->second)
            << ".\nIf the change is meant to move the simulation, rewrite tests/" << kGoldenFile
            << " with\n    MD_UPDATE_GOLDEN=1 build/tests/game_tests "
               "--gtest_filter='Determinism.*'\nand commit it; the dumps are in "
            << dir;
    }
}

// Skipping the frames nobody looks at changes nothing in the world (visibility included), and
// the screenshot of the last frame is still drawn, the same picture.
TEST(Determinism, ARunThatDrawsOnlyItsScreenshotMatchesOneThatDrawsEveryFrame) {
    Log::setConsoleLevel(LogLevel::Error);
    const std::string dir = std::string(MD_BINARY_DIR) + "/test-determinism-nodraw";
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/input.txt") << "10 key d down\n90 key d up\n";
    const std::string drawn = runOnce(7, dir, false, dir + "/drawn.png");
    const std::string skipped = runOnce(7, dir, true, dir + "/skipped.png");
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn, skipped);
    auto a = files::read(dir + "/drawn.png", 64u << 20);
    auto b = files::read(dir + "/skipped.png", 64u << 20);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(*a, *b);
    Log::setConsoleLevel(LogLevel::Info);
}

TEST(Determinism, NoDrawWithAWindowIsRefused) {
    RunOptions o;
    o.noDraw = true;
    o.frames = 1;
    EXPECT_EQ(runGame(o), 2);
}

}  // namespace
}  // namespace md

namespace md {
namespace {

TEST(Runner, ABadSceneOrScriptEndsTheRunWithOneClearError) {
    std::vector<std::string> errors;
    Log::setConsoleLevel(LogLevel::Error);
    auto old = Log::setListener([&](LogLevel l, std::string_view s) {
        if (l == LogLevel::Error) errors.emplace_back(s);
    });
    const std::string dir = std::string(MD_BINARY_DIR) + "/test-runner";
    std::filesystem::create_directories(dir);
    RunOptions o;
    o.headless = true;
    o.frames = 5;
    o.dataDir = dir;
    o.scene = "No Such Scene";
    EXPECT_EQ(runGame(o), 1);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("scene \"No Such Scene\" not found"), std::string::npos);

    errors.clear();
    std::ofstream(dir + "/bad-input.txt") << "1 key w down\n2 joystick left\n";
    o.scene = "CoreDemo";
    o.inputFile = dir + "/bad-input.txt";
    EXPECT_EQ(runGame(o), 1);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("bad-input.txt:2: unknown device \"joystick\""), std::string::npos)
        << errors[0];
    // Everything went to the log file in the data folder too.
    auto log = files::read(dir + "/log.txt", 1 << 20);
    ASSERT_TRUE(log);
    EXPECT_NE(log->find("unknown device"), std::string::npos);
    Log::setListener(old);
    Log::setFile("");
    Log::setConsoleLevel(LogLevel::Info);
}

}  // namespace
}  // namespace md
