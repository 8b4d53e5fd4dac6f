// Two headless runs of the game over the scene pair test/ChainA -> test/ChainB with one data
// folder: the level change carries coins and health through the profile, the gems are in the
// file and survive the restart of the program, and `save dump` shows the saved record. The two
// scenes and their exit use the stand-ins below, so they live beside this test (tests/run/chain)
// and not among the scenes the game can load.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <thread>
#include <vector>

#include "app/Runner.h"
#include "app/SaveCommand.h"
#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/platform/DataFolder.h"
#include "player/PlayerHealth.h"
#include "progression/CharTracker.h"
#include "progression/SaveSystem.h"
#include "run/LevelManager.h"

namespace md {
namespace {

// Stands in for the pickups and the enemy hits of a level: at `at` seconds the run gains coins
// and gems and the player takes hits.
class ScriptedPickups : public Component {
    MD_COMPONENT(ScriptedPickups, Component)
    float at = 0;
    int coins = 0, gems = 0, hits = 0;
    static void describe(ClassBuilder<ScriptedPickups>& b) {
        b.field("at", &ScriptedPickups::at)
            .field("coins", &ScriptedPickups::coins)
            .field("gems", &ScriptedPickups::gems)
            .field("hits", &ScriptedPickups::hits)
            .op("Collect", &ScriptedPickups::Collect);
    }
    void Start() override { Invoke("Collect", at); }
    void Collect() {
        LevelManager::instance->GetCoins(coins);
        LevelManager::instance->GetGems(gems);
        PlayerHealth::instance->currentHealth -= hits;
    }
};
MD_REGISTER_COMPONENT(ScriptedPickups)

// Stands in for the level exit: "entered" `enterAfter` seconds after it appears, it saves the
// profile and starts the session's level end on itself, as the exit does.
class ScriptedExit : public Component {
    MD_COMPONENT(ScriptedExit, Component)
    float enterAfter = 1;
    static void describe(ClassBuilder<ScriptedExit>& b) {
        b.field("enterAfter", &ScriptedExit::enterAfter).op("Enter", &ScriptedExit::Enter);
    }
    void Start() override { Invoke("Enter", enterAfter); }
    void Enter() {
        CharTracker::instance->SavePlayer();
        StartCoroutine(LevelManager::instance->LevelEnd(), "LevelEnd");
    }
};
MD_REGISTER_COMPONENT(ScriptedExit)

Json run(const std::string& dir, long frames, const std::string& dumpName) {
    RunOptions o;
    o.scene = "test/ChainA";
    o.headless = true;
    o.frames = frames;
    o.dataDir = dir + "/data";
    o.dumpState = dir + "/" + dumpName;
    EXPECT_EQ(runGame(o), 0);
    auto text = files::read(o.dumpState, 64u << 20);
    EXPECT_TRUE(text);
    return text ? Json::parse(*text) : Json();
}

const Json& component(const Json& dump, const std::string& path, const std::string& type) {
    static const Json none;
    for (const Json& o : dump["objects"])
        if (o["path"] == path)
            for (const Json& c : o["components"])
                if (c["type"] == type) return c;
    ADD_FAILURE() << "no " << type << " on " << path;
    return none;
}

TEST(LevelChain, CoinsAndHealthCrossTheLevelChangeAndGemsSurviveARestart) {
    Log::setConsoleLevel(LogLevel::Error);
    Assets::setOverlay(std::string(MD_TEST_DIR) + "/run/chain");
    struct DropOverlay {
        ~DropOverlay() { Assets::setOverlay(""); }
    } dropOverlay;
    const std::string dir = std::string(MD_BINARY_DIR) + "/test-level-chain";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);

    // The first run: pickups at 0.5 s, the exit entered at 1 s, the next level loaded at 2 s.
    Json first = run(dir, 240, "first.json");
    EXPECT_EQ(first["scene"], "test/ChainB");
    const Json& session = component(first, "/Level Manager", "LevelManager");
    EXPECT_EQ(session["currentCoins"], 12);
    EXPECT_EQ(session["currentGems"], 3);
    const Json& profile = component(first, "/Player", "CharTracker");
    EXPECT_EQ(profile["currentCoins"], 12);
    EXPECT_EQ(profile["currentHealth"], 4);
    EXPECT_EQ(profile["maxHealth"], 6);
    EXPECT_EQ(component(first, "/Player", "PlayerHealth")["currentHealth"], 4);
    // The kept-alive player was placed at the new level's start.
    for (const Json& o : first["objects"]) {
        if (o["path"] == "/Player") {
            EXPECT_EQ(o["position"][0], -4);
        }
    }

    // The second run starts the program again: gems come back from the file, coins do not.
    Json second = run(dir, 10, "second.json");
    EXPECT_EQ(second["scene"], "test/ChainA");
    EXPECT_EQ(component(second, "/Player", "CharTracker")["currentGems"], 3);
    EXPECT_EQ(component(second, "/Level Manager", "LevelManager")["currentGems"], 3);
    EXPECT_EQ(component(second, "/Level Manager", "LevelManager")["currentCoins"], 0);

    std::ostringstream out, err;
    EXPECT_EQ(runSaveCommand({"dump", dir + "/data/player.data"}, out, err), 0) << err.str();
    Json saved = Json::parse(out.str());
    EXPECT_EQ(saved["gems"], 3);
    EXPECT_EQ(saved["keys"], 0);
    EXPECT_EQ(saved["gunCodes"]["items"], Json::parse("[1, 0, 0, 0]"));
    EXPECT_TRUE(saved["foxTrait"].is_null());

    DataFolder::reset();
    Log::setConsoleLevel(LogLevel::Info);
}

// --timings names the start, the first frame and the frame of the level change, once each.
TEST(LevelChain, TimingsLogTheStartTheFirstFrameAndTheSwitch) {
    Assets::setOverlay(std::string(MD_TEST_DIR) + "/run/chain");
    std::vector<std::string> lines;
    Log::setListener([&](LogLevel, std::string_view line) {
        if (line.rfind("timings: ", 0) == 0) lines.emplace_back(line);
    });
    struct Restore {
        ~Restore() {
            Log::setListener(nullptr);
            Assets::setOverlay("");
            DataFolder::reset();
        }
    } restore;
    const std::string dir = std::string(MD_BINARY_DIR) + "/test-level-chain-timings";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    RunOptions o;
    o.scene = "test/ChainA";
    o.headless = true;
    o.noDraw = true;
    o.timings = true;
    o.frames = 240;
    o.dataDir = dir + "/data";
    ASSERT_EQ(runGame(o), 0);
    ASSERT_EQ(lines.size(), 4u) << (lines.empty() ? "" : lines.back());
    EXPECT_EQ(lines[0].rfind("timings: scene test/ChainA loaded in ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind("timings: first frame ", 0), 0u) << lines[1];
    EXPECT_NE(lines[1].find("; start to first frame "), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find(" switched to test/ChainB in "), std::string::npos) << lines[2];
    EXPECT_EQ(lines[3].rfind("timings: the first frame of test/ChainB in ", 0), 0u) << lines[3];
    for (const std::string& l : lines) EXPECT_NE(l.find(" ms CPU, "), std::string::npos) << l;
}

// Quitting waits for the background writer: the gems picked up in the run's last frames are on
// disk when the run has returned, though the writer takes longer than those frames.
TEST(LevelChain, ASaveRequestedJustBeforeTheRunEndsIsOnDiskAfterIt) {
    Log::setConsoleLevel(LogLevel::Error);
    Assets::setOverlay(std::string(MD_TEST_DIR) + "/run/chain");
    std::atomic<int> writes{0};
    SaveSystem::setBeforeWriteForTests([&] {
        ++writes;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    });
    struct Restore {
        ~Restore() {
            SaveSystem::setBeforeWriteForTests(nullptr);
            Assets::setOverlay("");
            DataFolder::reset();
            Log::setConsoleLevel(LogLevel::Info);
        }
    } restore;
    const std::string dir = std::string(MD_BINARY_DIR) + "/test-level-chain-quit";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);

    // The pickups come at 0.5 s: the run ends two frames after them.
    Json dump = run(dir, 32, "quit.json");
    EXPECT_EQ(component(dump, "/Level Manager", "LevelManager")["currentGems"], 3);
    EXPECT_GE(writes.load(), 1) << "the save went through the writer";
    EXPECT_FALSE(SaveSystem::writerRunning());
    auto saved = SaveSystem::readFile(dir + "/data/player.data", nullptr);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->gems, 3);
}

}  // namespace
}  // namespace md
