// The player test scene played headless from an input script, as `marrowdeep --scene
// test/Player --input tests/player/tour.input` does: the avatar walks and dashes through the
// HUD's controls, the cooldown label counts, and automatic aiming turns the gun to the dummy
// although the mouse points away. The dump and the screenshot show it.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "app/Runner.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"

namespace md {
namespace {

const Json* objectAt(const Json& dump, const std::string& path) {
    for (const Json& o : dump["objects"])
        if (o["path"] == path) return &o;
    return nullptr;
}

const Json* component(const Json& object, const std::string& type) {
    for (const Json& c : object["components"])
        if (c["type"] == type) return &c;
    return nullptr;
}

TEST(PlayerTour, TheScriptedRunWalksDashesAndAimsAtTheDummy) {
    Log::setConsoleLevel(LogLevel::Error);
    const std::string dir = std::string(MD_BINARY_DIR) + "/test-player-tour";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    RunOptions o;
    o.scene = "test/Player";
    o.headless = true;
    o.frames = 175;
    o.dataDir = dir + "/data";
    o.inputFile = std::string(MD_TEST_DIR) + "/player/tour.input";
    o.dumpState = dir + "/dump.json";
    o.screenshot = dir + "/tour.png";
    ASSERT_EQ(runGame(o), 0);
    Log::setConsoleLevel(LogLevel::Info);
    EXPECT_TRUE(std::filesystem::exists(o.screenshot));
    auto text = files::read(o.dumpState, 64u << 20);
    ASSERT_TRUE(text);
    const Json dump = Json::parse(*text);

    const Json* player = objectAt(dump, "/Player");
    const Json* dummy = objectAt(dump, "/Dummy");
    const Json* arm = objectAt(dump, "/Player/Gun Arm");
    const Json* timer = objectAt(dump, "/HUD/Dash Button/Dash Timer");
    ASSERT_TRUE(player && dummy && arm && timer);
    const float px = (*player)["position"][0], py = (*player)["position"][1];
    const float dx = (*dummy)["position"][0].get<float>() - px;
    const float dy = (*dummy)["position"][1].get<float>() - py;
    EXPECT_GT(px, 2.5f) << "walked and dashed to the right";
    EXPECT_LT(std::hypot(dx, dy), 2) << "ends within automatic-aim range";

    const Json* pc = component(*player, "PlayerController");
    ASSERT_TRUE(pc);
    EXPECT_EQ((*pc)["nearestEnemy"], "/Dummy");
    EXPECT_GT((*pc)["dashCoolCounter"].get<float>(), 0);
    EXPECT_NEAR((*arm)["rotation"].get<float>(), std::atan2(dy, dx) * 57.29578f, 0.5f)
        << "the gun faces the dummy, not the mouse";
    EXPECT_EQ((*timer)["active"], true);
    EXPECT_EQ((*component(*timer, "Text"))["text"], "1");
}

}  // namespace
}  // namespace md
