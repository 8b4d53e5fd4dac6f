// Anchored layout on a canvas that scales with the window.
#include <gtest/gtest.h>

#include <cmath>

#include "support/UiTest.h"

namespace md {
namespace {

class LayoutTest : public test::UiTest {};

TEST_F(LayoutTest, AnchorsHoldTheirCornersUnderTwoWindowSizes) {
    // Reference 1280x720, matching width and height equally.
    GameObject* topRight = element("TopRight", {1, 1}, {-20, -20}, {100, 50});
    topRight->GetComponent<RectTransform>()->pivot = {1, 1};
    GameObject* centre = element("Centre", {0.5f, 0.5f}, {0, 0}, {10, 10});
    GameObject* stretch = element("Stretch", {0, 0}, {0, 0}, {-40, -40});
    stretch->GetComponent<RectTransform>()->anchorMax = {1, 1};

    struct Case {
        int w, h;
        float scale;
    };
    for (Case c : {Case{1280, 720, 1.0f}, Case{2560, 1440, 2.0f},
                   Case{1920, 720, std::exp2(0.5f * std::log2(1.5f))}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        Input::setScreenSize(c.w, c.h);
        EventSystem::get().layout();
        EXPECT_NEAR(canvas()->GetComponent<Canvas>()->currentScale(), c.scale, 1e-4f);
        const Vec3 tr = topRight->transform().position();
        EXPECT_NEAR(tr.x, c.w - 20 * c.scale, 0.01f);
        EXPECT_NEAR(tr.y, c.h - 20 * c.scale, 0.01f);
        EXPECT_NEAR(centre->transform().position().x, c.w / 2.0f, 0.01f);
        EXPECT_NEAR(centre->transform().position().y, c.h / 2.0f, 0.01f);
        Vec3 corners[4];
        stretch->GetComponent<RectTransform>()->GetWorldCorners(corners);
        EXPECT_NEAR(corners[0].x, 20 * c.scale, 0.01f);  // bottom-left
        EXPECT_NEAR(corners[0].y, 20 * c.scale, 0.01f);
        EXPECT_NEAR(corners[2].x, c.w - 20 * c.scale, 0.01f);  // top-right
        EXPECT_NEAR(corners[2].y, c.h - 20 * c.scale, 0.01f);
        // The anchored position is what the designer wrote, whatever the window.
        EXPECT_EQ(topRight->GetComponent<RectTransform>()->anchoredPosition(), (Vec2{-20, -20}));
    }
}

TEST_F(LayoutTest, MovingTheTransformMovesTheAnchoredPositionAndBack) {
    Input::setScreenSize(2560, 1440);  // canvas scale 2
    GameObject* label = element("Label", {0, 1}, {100, -50}, {200, 40});
    frames(1);
    auto* rt = label->GetComponent<RectTransform>();
    EXPECT_EQ(label->transform().position().xy(), (Vec2{200, 1340}));

    // Game code moves it 75 pixels down in world space: 37.5 canvas units.
    label->transform().setPosition(label->transform().position() + Vec3{0, -75, 0});
    EXPECT_EQ(rt->anchoredPosition(), (Vec2{100, -87.5f}));
    frames(1);
    EXPECT_EQ(label->transform().position().xy(), (Vec2{200, 1265}));

    // And the other way: 32 units down by anchored position.
    rt->setAnchoredPosition(rt->anchoredPosition() + Vec2{0, -32});
    EXPECT_EQ(label->transform().position().xy(), (Vec2{200, 1201}));

    // A window resize keeps the anchored position, not the pixels.
    Input::setScreenSize(1280, 720);
    frames(1);
    EXPECT_EQ(rt->anchoredPosition(), (Vec2{100, -119.5f}));
    EXPECT_EQ(label->transform().position().xy(), (Vec2{100, 600.5f}));
}

TEST_F(LayoutTest, ChildrenLayOutInsideTheirParentsRectangle) {
    GameObject* panel = element("Panel", {0, 0}, {300, 200}, {400, 200});
    panel->GetComponent<RectTransform>()->pivot = {0, 0};
    GameObject* corner = element("Corner", {1, 0}, {-10, 10}, {20, 20}, panel);
    frames(1);
    EXPECT_EQ(corner->transform().position().xy(), (Vec2{690, 210}));
    // Growing the parent moves an element anchored to its right edge.
    panel->GetComponent<RectTransform>()->setSizeDelta({500, 200});
    frames(1);
    EXPECT_EQ(corner->transform().position().xy(), (Vec2{790, 210}));
}

}  // namespace
}  // namespace md
