// The shipped scenes played from the desktop along a player's route (title, camp, hatch, the
// first level): a key tapped within one frame still presses its button; the mouse and a pushed
// pad stick aim where they point while fingers and an idle pad keep automatic aiming; and the
// touch controls show only while fingers play, under the "touchControls" setting; and at every
// corner of the camp and the levels the camera shows the level's rock, never the void past it.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/input/DesktopControls.h"
#include "engine/input/Input.h"
#include "engine/platform/Settings.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Joystick.h"
#include "player/PlayerController.h"
#include "progression/CharTracker.h"
#include "run/LevelManager.h"
#include "support/Exits.h"
#include "support/GameTest.h"
#include "ui/UIController.h"
#include "world/LevelExit.h"

namespace md {
namespace {

constexpr const char* kTouchSetting = "touchControls";

class DesktopRouteTest : public test::GameTest {
  protected:
    void SetUp() override {
        test::GameTest::SetUp();
        Input::reset();
        Input::setScreenSize(1280, 720);
        DesktopControls::get().setBindings(Bindings::defaults());
        Settings::shared().deleteKey(kTouchSetting);
    }
    void TearDown() override {
        Settings::shared().deleteKey(kTouchSetting);
        Input::reset();
        DesktopControls::get().reset();
        test::GameTest::TearDown();
    }

    static void step(const std::function<void()>& input = {}) {
        Input::beginFrame();
        if (input) input();
        frames(1);
    }
    static bool stepUntil(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            step();
        }
        return done();
    }
    static std::string scene() { return Engine::get().activeSceneName(); }
    static bool faded() {
        UIController* ui = UIController::instance.get();
        return ui && !ui->fadeOutBlack;
    }
    // The hatch opens a little after the scene starts; the player steps on it and goes down.
    static void takeTheHatch() {
        const std::string from = scene();
        frames(int(LevelExit::kClosedSeconds * 60) + 5);
        LevelExit* exit = test::levelHatch();
        ASSERT_TRUE(exit && PlayerController::instance);
        PlayerController::instance->transform().setPosition(exit->transform().position());
        const float wait = LevelManager::instance ? LevelManager::instance->waitToLoad : 5;
        ASSERT_TRUE(stepUntil([&] { return scene() != from; }, int((wait + 2) * 60)));
        frames(2);
    }
    // Title, Start pressed by a tap of E that lasts less than a frame, the camp, its hatch, and
    // the first level with its fade over.
    void playToTheFirstLevel() {
        // A player who has chosen a language and finished the tutorial.
        Settings::shared().setInt("langCode", 1);
        std::string error;
        ASSERT_TRUE(Engine::get().loadSceneNow("Title Scene", &error)) << error;
        step();
        ASSERT_TRUE(CharTracker::instance);
        CharTracker::instance->tutorialCode = 1;
        for (int i = 0; i < 60; ++i) step();
        step([] {
            Input::setKey("e", true);
            Input::setKey("e", false);
        });
        ASSERT_TRUE(stepUntil([] { return scene() == "0"; }, 300))
            << "a tap of E shorter than a frame did not press Start";
        ASSERT_NO_FATAL_FAILURE(takeTheHatch());
        ASSERT_EQ(scene(), "1");
        ASSERT_TRUE(stepUntil(faded, 600));
        step();
    }
    static PlayerController* player() { return PlayerController::instance.get(); }
    static float armRotation() {
        float r = player()->gunArm->transform().rotation();
        while (r > 180) r -= 360;
        while (r <= -180) r += 360;
        return r;
    }
    // Where the avatar shows on screen, y down as the mouse and fingers report it.
    static Vec2 avatarOnScreen() {
        const Vec3 s = Camera::main()->WorldToScreenPoint(player()->transform().position());
        return {s.x, 720 - s.y};
    }
    static Vec2 stickOnScreen(Joystick* stick) {
        const Vec2 c = stick->screenCenter();
        return {c.x, 720 - c.y};
    }
    static bool touchControlsShown() { return EventSystem::get().touchControlsShown(); }
};

TEST_F(DesktopRouteTest, KeyTapsShorterThanAFramePressStartAndDash) {
    ASSERT_NO_FATAL_FAILURE(playToTheFirstLevel());
    ASSERT_LE(player()->dashCoolCounter, 0);
    step([] {
        Input::setKey("space", true);
        Input::setKey("space", false);
    });
    EXPECT_GT(player()->dashCounter, 0) << "the dash tap was lost";
    for (int i = 0; i < 3; ++i) step();
    EXPECT_TRUE(player()->dashCounter > 0 || player()->dashCoolCounter > 0);
}

// An enemy stands just right of the hero, within automatic-aim range, and each device points
// left: the mouse and a pushed right stick keep the gun where they point, a finger on the aiming
// stick and a pad left alone let automatic aiming turn it to the enemy.
TEST_F(DesktopRouteTest, TheMouseAndAPushedStickAimWhereTheyPointFingersKeepAutomaticAiming) {
    ASSERT_NO_FATAL_FAILURE(playToTheFirstLevel());
    ASSERT_TRUE(player()->isAutoAim);
    GameObject* enemy = Engine::get().findWithTag("Enemy");
    ASSERT_TRUE(enemy);
    UIController* ui = UIController::instance.get();
    Joystick* aim = ui->joyStick2.get();
    ASSERT_TRUE(aim);

    struct Case {
        const char* name;
        std::function<void()> press, hold, release;
        bool followsEnemy;
    };
    const auto left = [&] { return avatarOnScreen() + Vec2{-300, 0}; };
    const Case cases[] = {
        {"the mouse", [&] { Input::setMousePosition(left()); }, [&] {}, [] {}, false},
        {"a finger on the aiming stick", [&] { Input::touchDown(1, stickOnScreen(aim)); },
         [&] {
             Input::touchMove(1, stickOnScreen(aim) + Vec2{-60, 0});
         },
         [&] {
             Input::touchUp(1, stickOnScreen(aim) + Vec2{-60, 0});
         },
         true},
        {"the pad's right stick pushed",
         [] {
             Input::setPadConnected(true);
             Input::setPadAxis("rightx", -0.6f);
         },
         [] {}, [] { Input::setPadAxis("rightx", 0); }, false},
        {"a pad left alone", [] { Input::setPadConnected(true); }, [] {}, [] {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Input::reset();
        DesktopControls::get().reset();
        step();
        // Keep the enemy at the hero's side and still while the device aims.
        const Vec3 at = player()->transform().position() + Vec3{1.2f, 0, 0};
        for (int i = 0; i < 8; ++i) {
            step([&] {
                enemy->transform().setPosition(at);
                if (i == 0) c.press();
                if (i > 0) c.hold();
            });
        }
        if (std::string(c.name) != "a pad left alone") {
            EXPECT_LT(aim->Direction().x, 0) << "the device does not push the aiming stick";
        }
        const Vec3 to = enemy->transform().position() - player()->transform().position();
        const float enemyAngle = std::atan2(to.y, to.x) * 57.29578f;
        if (c.followsEnemy) {
            EXPECT_NEAR(armRotation(), enemyAngle, 3);
        } else {
            EXPECT_NEAR(std::fabs(armRotation()), 180, 3) << "automatic aiming overrode the device";
        }
        step(c.release);
        step();
    }
}

TEST_F(DesktopRouteTest, TouchControlsShowWhileFingersPlayUnderTheSetting) {
    ASSERT_NO_FATAL_FAILURE(playToTheFirstLevel());
    UIController* ui = UIController::instance.get();
    Joystick* aim = ui->joyStick2.get();
    ASSERT_TRUE(aim && aim->gameObject()->activeInHierarchy());
    EXPECT_FALSE(touchControlsShown()) << "the keys played the route so far";

    const Vec2 free = avatarOnScreen() + Vec2{0, -200};
    step([&] { Input::touchDown(1, free); });
    EXPECT_TRUE(touchControlsShown()) << "a finger brings them";
    step([&] { Input::touchUp(1, free); });
    step();
    EXPECT_TRUE(touchControlsShown()) << "they stay after the finger lifts";
    step([] { Input::setKey("d", true); });
    EXPECT_FALSE(touchControlsShown()) << "the keyboard hides them";
    step([] { Input::setKey("d", false); });
    step([] { Input::setMousePosition({300, 300}); });
    step([&] { Input::touchDown(1, free); });
    step([&] { Input::touchUp(1, free); });
    step([] { Input::setMousePosition({320, 300}); });
    EXPECT_FALSE(touchControlsShown()) << "the mouse hides them";

    // Hidden, they still work: the dash key dashes through the hidden dash button.
    step([] { Input::setKey("space", true); });
    EXPECT_GT(player()->dashCounter, 0);
    step([] { Input::setKey("space", false); });

    Settings::shared().setString(kTouchSetting, "always");
    step([] { Input::setKey("d", true); });
    EXPECT_TRUE(touchControlsShown());
    step([] { Input::setKey("d", false); });
    Settings::shared().setString(kTouchSetting, "never");
    step([&] { Input::touchDown(1, free); });
    EXPECT_FALSE(touchControlsShown());
    step([&] { Input::touchUp(1, free); });

    // The game's own hiding goes on underneath: a panel's DisableButtons deactivates them
    // whatever the setting says.
    Settings::shared().setString(kTouchSetting, "always");
    ui->DisableButtons();
    step();
    EXPECT_FALSE(aim->gameObject()->activeInHierarchy());
    ui->EnableButtons();
    step();
    EXPECT_TRUE(aim->gameObject()->activeInHierarchy());
}

// The hero walks into each corner of the camp and the three levels (put there, as the walk is
// long); what the camera shows must lie within the ground the scene draws.
TEST_F(DesktopRouteTest, AtEveryCornerTheCameraShowsTheLevelsRockNotThePastIt) {
    for (const char* name : {"0", "1", "2", "3"}) {
        SCOPED_TRACE(std::string("scene ") + name);
        std::string error;
        ASSERT_TRUE(Engine::get().loadSceneNow(name, &error)) << error;
        frames(2);
        ASSERT_TRUE(player());
        Bounds2 ground{};
        bool any = false;
        for (Renderer* r : Renderer::all()) {
            Bounds2 b;
            if (!dynamic_cast<SpriteRenderer*>(r) || r->sortingLayer != "Ground" ||
                r->gameObject()->isDormant() || !r->gameObject()->activeInHierarchy() ||
                !r->worldBounds(b))
                continue;
            if (!any) ground = b;
            ground.include(b.min);
            ground.include(b.max);
            any = true;
        }
        ASSERT_TRUE(any);
        for (Vec2 corner : {ground.min, ground.max, Vec2{ground.min.x, ground.max.y},
                            Vec2{ground.max.x, ground.min.y}}) {
            SCOPED_TRACE("towards " + std::to_string(corner.x) + ", " + std::to_string(corner.y));
            player()->transform().setPosition({corner.x, corner.y, 0});
            frames(90);
            const Bounds2 view = Camera::main()->view().bounds();
            EXPECT_GE(view.min.x, ground.min.x - 0.01f);
            EXPECT_GE(view.min.y, ground.min.y - 0.01f);
            EXPECT_LE(view.max.x, ground.max.x + 0.01f);
            EXPECT_LE(view.max.y, ground.max.y + 0.01f);
        }
    }
}

}  // namespace
}  // namespace md
