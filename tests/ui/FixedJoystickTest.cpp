// The aiming stick fires while its handle sits in the stick's firing ring: pushed there by a
// finger it holds the fire input and turns red; a touch elsewhere waits for the drag; in the
// camp the ring never fires. The fire button holds the input between pointer down and up.
#include <gtest/gtest.h>

#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/CompositeCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "run/LevelManager.h"
#include "support/UiTest.h"
#include "ui/FireButton.h"
#include "ui/FixedJoystick.h"
#include "ui/HandleScript.h"

namespace md {
namespace {

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kStickColor{0.9f, 0.9f, 1, 1};
constexpr Color kHandleColor{1, 0.8f, 0.8f, 1};

class FixedJoystickTest : public test::UiTest {
  protected:
    void SetUp() override {
        test::UiTest::SetUp();
        // A stick of radius 100 at (300, 300); its ring's inner edge lies 70 from the centre and
        // the handle (range 0.6, trigger radius 20) reaches it once pushed past 0.83.
        stickObj = element("Aim Stick", {0, 0}, {300, 300}, {200, 200});
        stickObj->GetComponent<Image>()->color = kStickColor;
        stickObj->setLayer(EventSystem::kUiLayer);
        auto* ring = stickObj->AddComponent<CompositeCollider2D>();
        ring->setIsTrigger(true);
        ring->addBox({-90, 0}, {40, 220});
        ring->addBox({90, 0}, {40, 220});
        ring->addBox({0, 90}, {220, 40});
        ring->addBox({0, -90}, {220, 40});
        stick = stickObj->AddComponent<FixedJoystick>();
        stick->setHandleRange(0.6f);

        handle = element("Handle", {0.5f, 0.5f}, {0, 0}, {60, 60}, stickObj);
        handle->GetComponent<Image>()->raycastTarget = false;
        handle->GetComponent<Image>()->color = kHandleColor;
        handle->setTag("Handle");
        handle->setLayer(EventSystem::kUiLayer);
        handle->AddComponent<Rigidbody2D>()->setBodyType(RigidbodyType2D::Kinematic);
        auto* hc = handle->AddComponent<CircleCollider2D>();
        hc->setRadius(20);
        hc->setIsTrigger(true);
        handle->AddComponent<HandleScript>();
        stick->handle = handle->GetComponent<RectTransform>();

        GameObject* fire = element("Fire Button", {1, 0}, {-100, 100}, {80, 80});
        fireButton = fire->AddComponent<FireButton>();
        frames(2);
    }
    Color stickColor() const { return stickObj->GetComponent<Image>()->color; }
    Color handleColor() const { return handle->GetComponent<Image>()->color; }

    const Vec2 centre{300, 300};
    GameObject* stickObj = nullptr;
    GameObject* handle = nullptr;
    FixedJoystick* stick = nullptr;
    FireButton* fireButton = nullptr;
};

TEST_F(FixedJoystickTest, PushedIntoTheRingItFiresAndTurnsRedUntilReleased) {
    EXPECT_EQ(FixedJoystick::instance.get(), stick);
    EXPECT_EQ(stick->ogColor, kStickColor);

    // Half way out the handle is still clear of the ring.
    step([&] { Input::touchDown(1, down(centre + Vec2{10, 0})); });
    step([&] { Input::touchMove(1, down(centre + Vec2{50, 0})); });
    EXPECT_FALSE(fireButton->pressed);
    EXPECT_GT(stick->Horizontal(), 0.4f);

    step([&] { Input::touchMove(1, down(centre + Vec2{-95, 0})); });
    EXPECT_TRUE(fireButton->pressed);
    EXPECT_TRUE(stick->canBeTapped);
    EXPECT_EQ(stickColor(), kRed);
    EXPECT_EQ(handleColor(), kRed);
    EXPECT_TRUE(stick->tapped);

    step([&] { Input::touchUp(1, down(centre + Vec2{-95, 0})); });
    step();
    EXPECT_FALSE(fireButton->pressed);
    EXPECT_FALSE(stick->canBeTapped);
    EXPECT_EQ(stickColor(), kStickColor);
    EXPECT_EQ(handleColor(), kHandleColor);
    EXPECT_EQ(stick->Direction(), (Vec2{0, 0}));
}

TEST_F(FixedJoystickTest, ATouchOutsideTheOverlapDoesNothingUntilDragged) {
    // Pointer down at the rim: the handle does not jump there and nothing fires.
    step([&] { Input::touchDown(1, down(centre + Vec2{0, 95})); });
    EXPECT_EQ(stick->Direction(), (Vec2{0, 0}));
    EXPECT_FALSE(fireButton->pressed);
    EXPECT_EQ(handle->GetComponent<RectTransform>()->anchoredPosition(), (Vec2{0, 0}));

    // The drag that follows moves the handle and reaches the ring.
    step([&] { Input::touchMove(1, down(centre + Vec2{0, 96})); });
    step();
    EXPECT_GT(stick->Vertical(), 0.9f);
    EXPECT_TRUE(fireButton->pressed);
}

TEST_F(FixedJoystickTest, InTheCampTheRingNeverFires) {
    GameObject* s = Engine::get().createObject("Session");
    auto* session = s->AddComponent<LevelManager>();
    session->isCamp = true;
    LevelManager::instance = session;

    step([&] { Input::touchDown(1, down(centre + Vec2{10, 0})); });
    step([&] { Input::touchMove(1, down(centre + Vec2{95, 0})); });
    step();
    EXPECT_GT(stick->Horizontal(), 0.9f);
    EXPECT_FALSE(fireButton->pressed);
    EXPECT_FALSE(stick->canBeTapped);
    EXPECT_EQ(stickColor(), kStickColor);
    LevelManager::instance = nullptr;
}

TEST_F(FixedJoystickTest, TheFireButtonHoldsTheInputWhilePressed) {
    const Vec2 at{1280 - 100, 100};
    step([&] { Input::touchDown(2, down(at)); });
    EXPECT_TRUE(fireButton->pressed);
    step();
    EXPECT_TRUE(fireButton->pressed);
    step([&] { Input::touchUp(2, down(at)); });
    EXPECT_FALSE(fireButton->pressed);
}

}  // namespace
}  // namespace md
