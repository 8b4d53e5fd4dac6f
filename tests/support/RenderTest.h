#pragma once
// Tests that draw: the engine test set-up plus a headless presenter drawing into a small
// offscreen target, a sheet of test sprites, and pixel reads of the last frame.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Presenter.h"
#include "engine/render/SpriteSheet.h"
#include "engine/render/Sprites.h"
#include "support/EngineTest.h"

namespace md::test {

using Rgba = std::array<int, 4>;

// 4x4 frames at 4 pixels per unit: each is one world unit square.
inline void addTestSprites() {
    static bool added = false;
    if (added) return;
    added = true;
    std::string error;
    auto sheet = SpriteSheet::parse(R"(ppu 4
palette
  . transparent
  W #ffffff
  R #ff0000
  G #00ff00
  B #0000ff
frame T_White
  WWWW
  WWWW
  WWWW
  WWWW
end
frame T_Red
  RRRR
  RRRR
  RRRR
  RRRR
end
frame T_Blue
  BBBB
  BBBB
  BBBB
  BBBB
end
frame T_LeftRight
  RRGG
  RRGG
  RRGG
  RRGG
end
frame T_Hollow
  RRRR
  R..R
  R..R
  RRRR
end
)",
                                    "test.sprite", {}, &error);
    ASSERT_TRUE(sheet) << error;
    Sprites::add("test", std::move(*sheet));
}

class RenderTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        addTestSprites();
    }
    void TearDown() override {
        if (presenter_) presenter_->close();
        presenter_.reset();
        EngineTest::TearDown();
        Input::setScreenSize(1280, 720);
    }

    // Opens an offscreen target of this size (and makes it the screen size).
    void openScreen(int w, int h) {
        presenter_ = createPresenter();
        PresenterOptions o;
        o.headless = true;
        o.width = w;
        o.height = h;
        std::string error;
        ASSERT_TRUE(presenter_->open(o, &error)) << error;
    }

    void draw() {
        presenter_->draw();
        ASSERT_TRUE(presenter_->readPixels(pixels_, w_, h_));
    }

    Rgba pixel(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * w_ + x) * 4;
        return {pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]};
    }
    // Red, green and blue only (what a viewer sees).
    std::array<int, 3> rgb(int x, int y) const {
        Rgba p = pixel(x, y);
        return {p[0], p[1], p[2]};
    }

    static GameObject* camera(float size, Vec3 position = {0, 0, -10}) {
        GameObject* o = Engine::get().createObject("Camera");
        o->setTag("MainCamera");
        o->transform().setPosition(position);
        auto* c = o->AddComponent<Camera>();
        c->orthographicSize = size;
        c->backgroundColor = {0, 0, 0, 1};
        return o;
    }

    Presenter& presenter() { return *presenter_; }

  private:
    std::unique_ptr<Presenter> presenter_;
    std::vector<std::uint8_t> pixels_;
    int w_ = 0, h_ = 0;
};

}  // namespace md::test
