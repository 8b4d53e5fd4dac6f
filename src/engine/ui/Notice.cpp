/*
 * Holds one message with its remaining time and paints it as a band of text until the time runs
 * out. show replaces text and time together, endOfFrame counts down, and drawOverlay paints
 * whatever is left; an empty text_ is what marks the notice as gone. The free functions forward to
 * a single object that joins the engine and the render world during static initialisation.
 */
#include "engine/ui/Notice.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/Painter.h"
#include "engine/render/RenderWorld.h"

namespace md::Notice {
namespace {

// Drawn after the interface, so that no panel can hide it.
constexpr int kOverlayOrder = 100;
constexpr Color kBand{0.05f, 0.05f, 0.07f, 0.85f};
constexpr Color kTextColor{1.0f, 0.93f, 0.75f, 1.0f};

class NoticeSystem final : public EngineSystem, public Overlay {
  public:
    static NoticeSystem& get() {
        // Built on first use, so the registration below can't meet an object that isn't
        // constructed yet.
        static NoticeSystem s;
        return s;
    }

    void show(std::string text, float seconds) {
        text_ = std::move(text);
        left_ = seconds;
        // Counts a message even when it replaces one still on screen.
        ++shown_;
    }
    const std::string& current() const { return text_; }
    int shownCount() const { return shown_; }

    void endOfFrame() override {
        if (text_.empty()) return;
        left_ -= Engine::get().unscaledDeltaTime();
        // A message given zero seconds or less is cleared at the next end of frame.
        if (left_ <= 0) text_.clear();
    }
    void reset() override {
        text_.clear();
        left_ = 0;
        shown_ = 0;
    }

    void drawOverlay(Painter& painter) override {
        if (text_.empty()) return;
        // Sizes are designed for a height of 720: a 1080-pixel screen gives 1.5, and below 360
        // pixels the scale stays at 0.5.
        const float scale = std::max(0.5f, static_cast<float>(painter.height()) / 720.0f);
        // On 1920 x 1080 this is the smaller of 1872 and 1350, so the band is 1350 wide and starts
        // at x 285; a narrow screen keeps a margin of about 16 scaled pixels on each side.
        const int width =
            std::min(painter.width() - static_cast<int>(32 * scale), static_cast<int>(900 * scale));
        const int height = static_cast<int>(64 * scale);
        const int x = (painter.width() - width) / 2;
        // Below the top row of the in-run interface (health, guns, pause), over the play area.
        const int y = static_cast<int>(245 * scale);
        const Vec2 corners[4] = {{static_cast<float>(x), static_cast<float>(y)},
                                 {static_cast<float>(x + width), static_cast<float>(y)},
                                 {static_cast<float>(x + width), static_cast<float>(y + height)},
                                 {static_cast<float>(x), static_cast<float>(y + height)}};
        painter.quad(nullptr, corners, kBand, PaintMaterial::Normal);
        TextPaint t;
        t.owner = reinterpret_cast<std::uintptr_t>(this);
        t.text = text_;
        const int pad = static_cast<int>(10 * scale);
        t.rect = {x + pad, y + pad / 2, width - 2 * pad, height - pad};
        t.pixelSize = 18 * scale;
        t.alignment = TextAlign::MiddleCenter;
        t.bestFit = true;
        t.minPixelSize = 9 * scale;
        t.color = kTextColor;
        painter.text(t);
    }

  private:
    std::string text_;
    float left_ = 0;
    int shown_ = 0;
};

// The value is never read; its initialiser runs for the two registrations.
[[maybe_unused]] const bool registered = [] {
    Engine::get().addSystem(&NoticeSystem::get());
    RenderWorld::get().addOverlay(&NoticeSystem::get(), kOverlayOrder);
    return true;
}();

}  // namespace

void show(std::string text, float seconds) {
    NoticeSystem::get().show(std::move(text), seconds);
}
const std::string& current() {
    return NoticeSystem::get().current();
}
int shownCount() {
    return NoticeSystem::get().shownCount();
}

}  // namespace md::Notice
