// Keyboard, mouse, gamepad and scripted input reach the game through the same on-screen sticks
// and buttons a finger uses.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/InputScript.h"
#include "engine/ui/Button.h"
#include "engine/ui/Joystick.h"
#include "support/UiTest.h"

namespace md {
namespace {

class HeldButton : public Button {
    MD_COMPONENT(HeldButton, Button)
    bool pressed = false;
    void OnPointerDown(const PointerEventData& e) override {
        Button::OnPointerDown(e);
        pressed = true;
    }
    void OnPointerUp(const PointerEventData& e) override {
        Button::OnPointerUp(e);
        pressed = false;
    }
};
MD_REGISTER_COMPONENT(HeldButton)

// The HUD of a fight: both sticks, a fire button that is held and a dash button that clicks.
class DesktopControlsTest : public test::UiTest {
  protected:
    void SetUp() override {
        test::UiTest::SetUp();
        move_ = stick("Move", {200, 200}, "move");
        aim_ = stick("Aim", {1080, 200}, "aim");
        GameObject* f = element("Fire", {0, 0}, {900, 100}, {80, 80});
        fire_ = f->AddComponent<HeldButton>();
        fire_->action = "fire";
        GameObject* d = element("Dash", {0, 0}, {900, 300}, {80, 80});
        dash_ = d->AddComponent<Button>();
        dash_->action = "dash";
        dash_->onClick.AddListener([this] { ++dashes_; });
        EventSystem::get().setAimOrigin({640, 360});
        frames(1);
    }
    Joystick* stick(const char* name, Vec2 at, const char* action) {
        GameObject* o = element(name, {0, 0}, at, {200, 200});
        auto* s = o->AddComponent<Joystick>();
        s->action = action;
        return s;
    }
    Joystick* move_ = nullptr;
    Joystick* aim_ = nullptr;
    HeldButton* fire_ = nullptr;
    Button* dash_ = nullptr;
    int dashes_ = 0;
};

TEST_F(DesktopControlsTest, KeysDriveTheMovementStickAndPressButtonsOncePerPress) {
    step([] { Input::setKey("d", true); });
    EXPECT_EQ(move_->Direction(), (Vec2{1, 0}));
    step([] { Input::setKey("w", true); });
    EXPECT_NEAR(move_->Horizontal(), 0.7071f, 1e-4f);
    EXPECT_NEAR(move_->Vertical(), 0.7071f, 1e-4f);
    step([] {
        Input::setKey("d", false);
        Input::setKey("w", false);
    });
    EXPECT_EQ(move_->Direction(), (Vec2{0, 0}));

    // A held key clicks once, when it goes down.
    step([] { Input::setKey("space", true); });
    EXPECT_EQ(dashes_, 1);
    EXPECT_TRUE(dash_->isPressed());
    step();
    step();
    EXPECT_EQ(dashes_, 1);
    step([] { Input::setKey("space", false); });
    EXPECT_FALSE(dash_->isPressed());
    // A button that is not interactable takes the press but does not act.
    dash_->interactable = false;
    step([] { Input::setKey("space", true); });
    step([] { Input::setKey("space", false); });
    EXPECT_EQ(dashes_, 1);
}

TEST_F(DesktopControlsTest, PadSticksHaveADeadZoneAndTheRightStickFiresPastItsZone) {
    step([] {
        Input::setPadAxis("leftx", 0.1f);  // inside the dead zone (0.2)
    });
    EXPECT_EQ(move_->Direction(), (Vec2{0, 0}));
    step([] {
        Input::setPadAxis("leftx", 0);
        Input::setPadAxis("lefty", -0.6f);  // up on the pad: SDL reports y down
    });
    EXPECT_NEAR(move_->Vertical(), 0.5f, 1e-4f);  // (0.6 - 0.2) / 0.8
    EXPECT_NEAR(move_->Horizontal(), 0, 1e-5f);

    step([] { Input::setPadAxis("rightx", -0.6f); });
    EXPECT_NEAR(aim_->Horizontal(), -0.5f, 1e-4f);
    EXPECT_FALSE(fire_->pressed);
    step([] { Input::setPadAxis("rightx", -0.95f); });
    EXPECT_NEAR(aim_->Horizontal(), -1, 1e-4f);
    EXPECT_TRUE(fire_->pressed);
    step([] { Input::setPadAxis("rightx", 0); });
    EXPECT_EQ(aim_->Direction(), (Vec2{0, 0}));
    EXPECT_FALSE(fire_->pressed);

    // The trigger fires too, and a pad button presses its button.
    step([] { Input::setPadAxis("righttrigger", 0.9f); });
    EXPECT_TRUE(fire_->pressed);
    step([] {
        Input::setPadAxis("righttrigger", 0);
        Input::setPadButton("leftshoulder", true);
    });
    EXPECT_FALSE(fire_->pressed);
    EXPECT_EQ(dashes_, 1);
}

TEST_F(DesktopControlsTest, TheMouseAimsFromThePlayerAndFiresUnlessItPressedAControl) {
    // Up and to the left of the player's screen point (640, 360).
    step([] { Input::setMousePosition(down({640 - 300, 360 + 400})); });
    EXPECT_NEAR(aim_->Horizontal(), -0.3f, 1e-4f);  // reach 0.5 along (-0.6, 0.8)
    EXPECT_NEAR(aim_->Vertical(), 0.4f, 1e-4f);
    EXPECT_FALSE(fire_->pressed);
    step([] { Input::setMouseButton(0, true); });
    EXPECT_NEAR(aim_->Direction().magnitude(), 1, 1e-4f);
    EXPECT_TRUE(fire_->pressed);
    step([] { Input::setMouseButton(0, false); });
    EXPECT_FALSE(fire_->pressed);

    // Clicking the dash button is a click, not a shot, and the aim holds still meanwhile.
    step([] {
        Input::setMousePosition(down({900, 300}));
        Input::setMouseButton(0, true);
    });
    EXPECT_FALSE(fire_->pressed);
    EXPECT_EQ(aim_->Direction(), (Vec2{0, 0}));
    step([] { Input::setMouseButton(0, false); });
    EXPECT_EQ(dashes_, 1);

    // The pad's right stick takes the aim over until the mouse moves again.
    step([] { Input::setPadAxis("rightx", 0.6f); });
    EXPECT_GT(aim_->Horizontal(), 0);
    step([] { Input::setPadAxis("rightx", 0); });
    EXPECT_EQ(aim_->Direction(), (Vec2{0, 0}));
    step([] { Input::setMousePosition(down({640 + 10, 360})); });
    EXPECT_NEAR(aim_->Horizontal(), 0.5f, 1e-4f);
}

TEST_F(DesktopControlsTest, AFingerTakesAStickOverFromTheKeys) {
    step([] { Input::setKey("a", true); });
    EXPECT_EQ(move_->Direction(), (Vec2{-1, 0}));
    step([&] { Input::touchDown(1, down({200, 250})); });
    EXPECT_EQ(move_->Direction(), (Vec2{0, 0.5f}));
    step([&] { Input::touchUp(1, down({200, 250})); });
    // The key is still held: it drives the stick again once the finger is gone.
    step();
    EXPECT_EQ(move_->Direction(), (Vec2{-1, 0}));
}

TEST_F(DesktopControlsTest, AnInputScriptGoesThroughTheSamePath) {
    InputScript script;
    std::string error;
    ASSERT_TRUE(script.parse(R"(2 key d down
2 touch down 5 1080 590
4 key d up
4 touch up 5 1080 590
5 key space down
)",
                             "input.txt", &error))
        << error;
    Vec2 moveAt[6], aimAt[6];
    for (long frame = 1; frame <= 5; ++frame) {
        Input::beginFrame();
        script.apply(frame);
        frames(1);
        moveAt[frame] = move_->Direction();
        aimAt[frame] = aim_->Direction();
    }
    EXPECT_EQ(moveAt[2], (Vec2{1, 0}));
    EXPECT_EQ(aimAt[3], (Vec2{0, -0.7f}));  // the touch is 70 pixels below the aim stick
    EXPECT_EQ(moveAt[4], (Vec2{0, 0}));
    EXPECT_EQ(aimAt[4], (Vec2{0, 0}));
    EXPECT_EQ(dashes_, 1);
}

}  // namespace
}  // namespace md
