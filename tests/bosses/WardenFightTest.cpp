// The Vault Warden's crypt played headless by a scripted player (tests/bosses/warden_fight.input):
// the Warden wakes, fights through both forms and falls; its death grants the experience and
// opens the exit, and the exit leads on down to the next boss.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/Runner.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"

namespace md {
namespace {

const Json* component(const Json& dump, const std::string& path, const std::string& type) {
    for (const Json& o : dump["objects"])
        if (o.value("path", "") == path)
            for (const Json& c : o["components"])
                if (c.value("type", "") == type) return &c;
    return nullptr;
}

const Json* object(const Json& dump, const std::string& path) {
    for (const Json& o : dump["objects"])
        if (o.value("path", "") == path) return &o;
    return nullptr;
}

class WardenFightTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::string(MD_BINARY_DIR) + "/test-warden-fight";
        std::filesystem::remove_all(dir_);
        Log::setConsoleLevel(LogLevel::Error);
        Log::setListener([this](LogLevel level, std::string_view line) {
            if (level == LogLevel::Error) errors_.emplace_back(line);
        });
    }
    void TearDown() override {
        Log::setListener(nullptr);
        Log::setConsoleLevel(LogLevel::Info);
    }
    // The fight from the start of the crypt, stopped after `frames`.
    Json play(long frames, const std::string& name) {
        RunOptions o;
        o.scene = "4";
        o.headless = true;
        o.noDraw = true;
        o.frames = frames;
        o.seed = 0;
        o.dataDir = dir_ + "/" + name;
        o.inputFile = std::string(MD_TEST_DIR) + "/bosses/warden_fight.input";
        o.dumpState = dir_ + "/" + name + ".json";
        std::filesystem::create_directories(o.dataDir);
        EXPECT_EQ(runGame(o), 0);
        auto text = files::read(o.dumpState, 256u << 20);
        return text ? Json::parse(*text) : Json();
    }

    std::string dir_;
    std::vector<std::string> errors_;
};

TEST_F(WardenFightTest, AScriptedPlayerBeatsTheWardenAndLeavesByItsExit) {
    const Json fallen = play(3080, "fallen");
    const Json* boss = component(fallen, "/Vault Warden/Boss", "BossController");
    ASSERT_TRUE(boss);
    EXPECT_LE((*boss)["currentHealth"].get<int>(), 0);
    EXPECT_TRUE((*boss)["secondPhase"].get<bool>()) << "the fight went through its second form";
    EXPECT_FALSE((*boss)["canMove"].get<bool>());
    const Json* exit = object(fallen, "/Vault Warden/Level Exit");
    ASSERT_TRUE(exit);
    EXPECT_TRUE((*exit)["activeSelf"].get<bool>()) << "the exit opened";
    const Json* health = component(fallen, "/Player", "PlayerHealth");
    ASSERT_TRUE(health);
    EXPECT_GT((*health)["currentHealth"].get<int>(), 0) << "the scripted player survived";
    // The Warden's 300 points took the first hero from level 1 (100 points) into level 2.
    const Json* exp = component(fallen, "/Exp Manager", "ExpManager");
    ASSERT_TRUE(exp);
    EXPECT_EQ((*exp)["charExp"]["items"][0].get<int>(), 200);
    EXPECT_EQ((*exp)["maxExp"]["items"][0].get<int>(), 1100);

    const Json home = play(3450, "home");
    EXPECT_EQ(home["scene"], "8") << "the exit leads on down to the Golem's Hall";
    for (const std::string& e : errors_) ADD_FAILURE() << "logged: " << e;
}

}  // namespace
}  // namespace md
