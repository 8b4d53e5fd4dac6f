// A floor of tiles laid edge to edge reads as one surface wherever the camera stands: no column
// or row of background may show between neighbours, whatever fraction of a pixel the camera's
// position leaves over.
#include <gtest/gtest.h>

#include "engine/render/SpriteRenderer.h"
#include "support/RenderTest.h"

namespace md {
namespace {

// 9.6 pixels per world unit (an orthographic size that is not a whole number of pixels per
// unit, as a 720-pixel window at the game's camera size gives 48), so tile edges fall on
// fractions of a pixel.
class TileSeamTest : public test::RenderTest {
  protected:
    void SetUp() override {
        test::RenderTest::SetUp();
        openScreen(192, 48);
    }
};

TEST_F(TileSeamTest, NeighbouringTilesLeaveNoGapAtAnyCameraOffset) {
    for (int x = -14; x <= 14; ++x)
        for (int y = -3; y <= 3; ++y) {
            GameObject* o = Engine::get().createObject("Tile");
            o->transform().setPosition({static_cast<float>(x), static_cast<float>(y), 0});
            o->AddComponent<SpriteRenderer>()->sprite = "T_White";
        }
    GameObject* cam = camera(2.5f);
    for (float offset : {0.0f, 0.013f, 0.0521f, 0.1f, 0.3337f, 0.5f, 0.71f, 0.9f}) {
        SCOPED_TRACE(offset);
        cam->transform().setPosition({offset * 3.7f, offset, -10});
        draw();
        int dark = 0;
        for (int py = 0; py < 48; ++py)
            for (int px = 0; px < 192; ++px)
                if (rgb(px, py)[0] < 255) ++dark;
        EXPECT_EQ(dark, 0) << "background shows between the tiles";
    }
}

}  // namespace
}  // namespace md
