// Same seed and same input give the same world, frame for frame; another seed does not.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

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
