// The avatar played from the desktop through the in-run HUD: keys walk it, the mouse aims from
// the avatar and fires through the aiming stick's ring, Space dashes with the cooldown label, and
// a pad's sticks and trigger do the same. Everything goes through the HUD's own controls, as a
// finger would.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/input/DesktopControls.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Text.h"
#include "player/PlayerController.h"
#include "support/EngineTest.h"
#include "ui/FireButton.h"
#include "ui/FixedJoystick.h"
#include "ui/UIController.h"

namespace md {
namespace {

class DesktopPlayTest : public test::EngineTest {
  protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        Input::reset();
        Input::setScreenSize(1280, 720);
        DesktopControls::get().setBindings(Bindings::defaults());
        std::string error;
        ASSERT_TRUE(Engine::get().loadSceneNow("test/Player", &error)) << error;
        player = PlayerController::instance.get();
        ui = UIController::instance.get();
        ASSERT_TRUE(player && ui);
        // The HUD fades in first and shows the controls when the screen is light enough.
        step();
        for (int i = 0; i < 600 && ui->fadeOutBlack; ++i) step();
        ASSERT_FALSE(ui->fadeOutBlack);
        ASSERT_TRUE(aimStick()->gameObject()->activeInHierarchy());
    }
    void TearDown() override {
        Input::reset();
        test::EngineTest::TearDown();
    }
    template <class Fn>
    void step(Fn&& input) {
        Input::beginFrame();
        input();
        frames(1);
    }
    void step() {
        Input::beginFrame();
        frames(1);
    }
    Joystick* aimStick() const { return ui->joyStick2.get(); }
    // Where the avatar shows on screen, y down as the mouse reports it.
    Vec2 avatarOnScreen() const {
        const Vec3 s = Camera::main()->WorldToScreenPoint(player->transform().position());
        return {s.x, 720 - s.y};
    }
    float armRotation() const { return player->gunArm->transform().rotation(); }
    bool firing() const { return FireButton::instance && FireButton::instance->pressed; }
    Color aimColor() const { return aimStick()->GetComponent<Image>()->color; }

    PlayerController* player = nullptr;
    UIController* ui = nullptr;
};

TEST_F(DesktopPlayTest, KeysWalkTheMouseAimsAndFiresAndSpaceDashes) {
    player->isAutoAim = false;  // the dummy must not pull the gun away from the mouse
    const Vec2 from = avatarOnScreen();
    step([&] {
        Input::setKey("d", true);
        Input::setKey("w", true);
        Input::setMousePosition({from.x + 200, from.y + 200});  // down and to the right
    });
    step();
    const float speed = player->activeMoveSpeed;
    EXPECT_NEAR(player->theRB->velocity().x, speed / std::sqrt(2.0f), 1e-3f);
    EXPECT_NEAR(player->theRB->velocity().y, speed / std::sqrt(2.0f), 1e-3f);
    EXPECT_NEAR(armRotation(), -45, 0.5f);
    EXPECT_TRUE(player->faceRight);
    EXPECT_FALSE(firing()) << "aiming alone pushes the stick short of its ring";

    step([&] { Input::setMouseButton(0, true); });
    for (int i = 0; i < 3; ++i) step();
    EXPECT_TRUE(firing());
    EXPECT_TRUE(aimStick()->GetComponent<FixedJoystick>()->canBeTapped)
        << "the handle sits in the ring";
    EXPECT_EQ(aimColor(), (Color{1, 0, 0, 1}));
    step([&] { Input::setMouseButton(0, false); });
    for (int i = 0; i < 3; ++i) step();
    EXPECT_FALSE(firing());

    // Left of the avatar: it turns round, and the arm with it.
    step([&] { Input::setMousePosition({avatarOnScreen().x - 300, avatarOnScreen().y}); });
    step();
    EXPECT_FALSE(player->faceRight);
    EXPECT_NEAR(std::fabs(armRotation()), 180, 0.5f);

    step([&] { Input::setKey("space", true); });
    EXPECT_GT(player->dashCounter, 0);
    EXPECT_FLOAT_EQ(player->activeMoveSpeed, player->dashSpeed);
    step([&] { Input::setKey("space", false); });
    for (int i = 0; i < 40; ++i) step();
    EXPECT_FLOAT_EQ(player->activeMoveSpeed, player->moveSpeed);
    EXPECT_GT(player->dashCoolCounter, 0);
    Text* label = ui->dashTimer.get();
    EXPECT_TRUE(label->gameObject()->activeInHierarchy());
    EXPECT_EQ(label->text, "1");

    step([&] {
        Input::setKey("d", false);
        Input::setKey("w", false);
    });
    step();
    EXPECT_EQ(player->theRB->velocity(), (Vec2{0, 0}));
}

TEST_F(DesktopPlayTest, APadWalksAimsAndFiresAtTheRimOrWithTheTrigger) {
    player->isAutoAim = false;
    step([&] {
        Input::setPadConnected(true);
        Input::setPadAxis("leftx", -0.4f);  // a light push still walks at full speed
        Input::setPadAxis("rightx", 0);
        Input::setPadAxis("righty", -0.5f);  // up
    });
    step();
    EXPECT_NEAR(player->theRB->velocity().x, -player->activeMoveSpeed, 1e-3f);
    EXPECT_NEAR(armRotation(), 90, 0.5f);
    EXPECT_FALSE(firing());

    step([&] { Input::setPadAxis("righty", -1); });
    for (int i = 0; i < 3; ++i) step();
    EXPECT_TRUE(firing()) << "the right stick at its rim fires";
    step([&] { Input::setPadAxis("righty", -0.5f); });
    for (int i = 0; i < 3; ++i) step();
    EXPECT_FALSE(firing());

    step([&] { Input::setPadAxis("righttrigger", 1); });
    EXPECT_TRUE(firing()) << "the trigger fires where the stick points";
    EXPECT_NEAR(armRotation(), 90, 0.5f);
    step([&] { Input::setPadAxis("righttrigger", 0); });
    EXPECT_FALSE(firing());
}

TEST_F(DesktopPlayTest, HidingTheControlsMidShotLetsGoOfTheFireInput) {
    // Up and to the right, clear of the HUD's buttons.
    step([&] { Input::setMousePosition({avatarOnScreen().x + 200, avatarOnScreen().y - 150}); });
    step([&] { Input::setMouseButton(0, true); });
    for (int i = 0; i < 3; ++i) step();
    ASSERT_TRUE(firing());
    ui->DisableButtons();  // a panel opens with the button still held
    step();
    EXPECT_FALSE(firing());
    EXPECT_FALSE(aimStick()->GetComponent<FixedJoystick>()->canBeTapped);
    ui->EnableButtons();
    step([&] { Input::setMouseButton(0, false); });
    for (int i = 0; i < 3; ++i) step();
    EXPECT_FALSE(firing());
    EXPECT_NE(aimColor(), (Color{1, 0, 0, 1})) << "the ring's red goes with the press";
}

}  // namespace
}  // namespace md
