// Floating numbers and labels: placed over their world point from the first frame, then rising
// and fading.
#include "enemies/FloatingLabel.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/GameTest.h"

namespace md {
namespace {

// The fixture adds nothing to the shared one, so the test builds its own camera, canvas and label.
class FloatingLabelTest : public test::GameTest {};

TEST_F(FloatingLabelTest, SitsOverItsWorldPointFromTheStartThenRisesAndFades) {
    GameObject* cam = Engine::get().createObject("Main Camera");
    cam->setTag("MainCamera");
    cam->transform().setPosition({0, 0, -10});
    Camera* camera = cam->AddComponent<Camera>();

    // The label component sits on the root, whose position is the world point; the canvas is its
    // child and the text its grandchild.
    GameObject* root = Engine::get().createObject("Number");
    root->transform().setPosition({2, 1, 0});
    GameObject* canvasObj = Engine::get().createObject("Canvas", &root->transform());
    Canvas* canvas = canvasObj->AddComponent<Canvas>();
    GameObject* labelObj = Engine::get().createObject("Label", &canvasObj->transform());
    auto* rt = labelObj->AddComponent<RectTransform>();
    auto* text = labelObj->AddComponent<Text>();
    text->text = "42";
    auto* floating = root->AddComponent<FloatingLabel>();
    floating->riseSpeed = 1;
    floating->fadeTime = 1;

    // Where the label belongs, in canvas units from the middle of the screen.
    auto expected = [&] {
        // Screen points count from a corner and anchored positions from the middle, so half the
        // screen comes off before dividing by the canvas scale: on a screen 800 wide at scale 2, x
        // = 600 gives (600 - 400) / 2 = 100.
        const Vec3 s = camera->WorldToScreenPoint(root->transform().position());
        const int w = Input::screenWidth(), h = Input::screenHeight();
        const float k = canvas->scaleFor(w, h);
        return Vec2{(s.x - w * 0.5f) / k, (s.y - h * 0.5f) / k};
    };
    // No frame has run yet, so the label must already be in place.
    const Vec2 first = expected();
    EXPECT_NEAR(rt->anchoredPosition().x, first.x, 1e-3);
    EXPECT_NEAR(rt->anchoredPosition().y, first.y, 1e-3);
    EXPECT_GT(first.x, 0) << "right of the middle, where the world point is";

    // Half a second at 60 frames a second: y goes from 1 to 1.5 and alpha from 1 to 0.5.
    frames(30);
    EXPECT_NEAR(root->transform().position().y, 1.5f, 1e-3);
    EXPECT_NEAR(rt->anchoredPosition().y, expected().y, 1e-3);
    EXPECT_GT(rt->anchoredPosition().y, first.y);
    EXPECT_NEAR(text->color.a, 0.5f, 1e-3);
    // Seventy frames pass the one-second fade, and alpha must stop at 0, not go below it.
    frames(40);
    EXPECT_FLOAT_EQ(text->color.a, 0);
}

}  // namespace
}  // namespace md
