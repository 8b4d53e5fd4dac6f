// The animation demo scene, run headless: its dump must show the animators at work.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/Runner.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

namespace md {
namespace {

// Plays the AnimationDemo scene through runGame for a fixed number of frames, then parses the JSON
// state it dumped and checks three objects in it, each looked up by its full path. A path the dump
// lacks gives null, which the test asserts against before it reads any component.
const Json* objectAt(const Json& dump, const std::string& path) {
    for (const Json& o : dump["objects"])
        if (o["path"] == path) return &o;
    return nullptr;
}

TEST(AnimationDemo, TheDoorOpensThePistolRecoilsAndTheCameraShakes) {
    Log::setConsoleLevel(LogLevel::Error);
    const std::string dir = std::string(MD_BINARY_DIR) + "/test-animation-demo";
    std::filesystem::create_directories(dir);
    RunOptions o;
    o.scene = "AnimationDemo";
    o.headless = true;
    o.frames = 63;  // beats at frames 31 and 61
    o.dataDir = dir + "/data";
    o.dumpState = dir + "/dump.json";
    ASSERT_EQ(runGame(o), 0);
    auto text = files::read(o.dumpState, 64u << 20);
    ASSERT_TRUE(text);
    const Json dump = Json::parse(*text);

    // These pointers lead into dump, so it must stay alive and unchanged while they are used.
    const Json* door = objectAt(dump, "/Door");
    const Json* pistol = objectAt(dump, "/Hand/Pistol");
    const Json* shake = objectAt(dump, "/Camera Rig/Shake");
    ASSERT_TRUE(door && pistol && shake);
    EXPECT_EQ((*door)["components"][0]["sprite"], "Door_Open") << "opened on the first beat";
    // The dump holds only the end state, two frames after the beat at 61, so the recoil must still
    // be showing then.
    EXPECT_EQ((*pistol)["components"][0]["sprite"], "Pistol_Recoil") << "fired on the second";
    EXPECT_LT((*pistol)["position"][0].get<double>(), 1.0) << "kicked back from the hand";
    EXPECT_GT((*shake)["position"][0].get<double>(), 0.1) << "shaken on every other beat";
    Log::setConsoleLevel(LogLevel::Info);
}

}  // namespace
}  // namespace md
