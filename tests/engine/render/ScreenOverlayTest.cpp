// A screen overlay paints its colour where its scaled unit square meets the camera's view, and
// nowhere else, in its sorting place among the world's renderers.
#include <gtest/gtest.h>

#include "engine/render/ScreenOverlay.h"
#include "engine/render/SpriteRenderer.h"
#include "support/RenderTest.h"

namespace md {
namespace {

// 64 x 48 pixels, camera size 3: 8 pixels per world unit, the origin at pixel (32, 24).
class ScreenOverlayTest : public test::RenderTest {
  protected:
    // At 8 pixels per unit the view is 64 / 8 = 8 by 48 / 8 = 6 units, so x -4..4 and y -3..3. The
    // positions and pixels in both tests rest on these numbers.
    void SetUp() override {
        test::RenderTest::SetUp();
        openScreen(64, 48);
        camera(3);
    }
};

TEST_F(ScreenOverlayTest, CoversOnlyWhereItsSquareMeetsTheView) {
    struct Case {
        const char* name;
        Vec3 position, scale;
        // Pixels inside and outside the overlay.
        std::vector<std::pair<int, int>> inside, outside;
    };
    // Pixel x is 32 + 8 * world x and pixel y is 24 - 8 * world y, since rows count downwards. The
    // second square spans world x 1..3 and y 0..2, so pixels 40..56 by 8..24, with the probes
    // close to its edges. The third spans x -6..-2, so pixels -16..16, cut at the left edge of the
    // screen.
    const Case cases[] = {
        {"far larger than the view: the whole view",
         {0, 0, 10},
         {40, 30, 1},
         {{0, 0}, {63, 0}, {0, 47}, {63, 47}, {32, 24}},
         {}},
        {"a square in the upper right: only its pixels",
         {2, 1, 0},
         {2, 2, 1},
         {{41, 9}, {55, 23}},
         {{39, 12}, {57, 12}, {48, 6}, {48, 25}}},
        {"across the left edge: the part in view",
         {-4, 0, 0},
         {4, 20, 1},
         {{0, 0}, {15, 47}},
         {{17, 24}, {63, 24}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* o = Engine::get().createObject("Overlay");
        o->transform().setPosition(c.position);
        o->transform().setLocalScale(c.scale);
        auto* overlay = o->AddComponent<ScreenOverlay>();
        overlay->color = {1, 0, 0, 1};
        draw();
        for (auto [x, y] : c.inside)
            EXPECT_EQ(rgb(x, y), (std::array<int, 3>{255, 0, 0})) << x << "," << y;
        for (auto [x, y] : c.outside)
            EXPECT_EQ(rgb(x, y), (std::array<int, 3>{0, 0, 0})) << x << "," << y;
        // The old overlay has to be gone before the next case draws, or its red would land on
        // pixels that case expects to be black.
        Destroy(o);
        frames(1);
    }
}

TEST_F(ScreenOverlayTest, BlendsItsAlphaAndSortsAmongTheWorld) {
    GameObject* o = Engine::get().createObject("Overlay");
    o->transform().setLocalScale({40, 30, 1});
    auto* overlay = o->AddComponent<ScreenOverlay>();
    overlay->color = {1, 0, 0, 0.5f};
    overlay->sortingLayer = "Objects";
    GameObject* s = Engine::get().createObject("Above");
    s->transform().setPosition({2, 0, 0});
    auto* above = s->AddComponent<SpriteRenderer>();
    above->sprite = "T_Blue";
    above->sortingLayer = "Player";
    draw();
    // Half of 255 over the black background is 127.5, so the tolerance admits rounding either way.
    const std::array<int, 3> half = rgb(8, 8);
    EXPECT_NEAR(half[0], 128, 2);
    EXPECT_EQ(half[1], 0);
    EXPECT_EQ(half[2], 0);
    // Pixel 48 is world x (48 - 32) / 8 = 2, the sprite's centre. An overlay drawn after the
    // sprite would leave red here.
    EXPECT_EQ(rgb(48, 24), (std::array<int, 3>{0, 0, 255})) << "a later layer draws over it";
    frames(1);
    EXPECT_TRUE(overlay->isVisible());
}

}  // namespace
}  // namespace md
