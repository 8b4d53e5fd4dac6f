#pragma once
// Something an interface element draws: an image or a text label. The colour is the designer's
// (game code reads and writes it); a button's state tint multiplies it when drawn, without
// changing it.
#include "engine/render/Painter.h"
#include "engine/ui/UIBehaviour.h"

namespace md {

class RectTransform;

struct UiPaintContext {
    Painter& painter;
    int screenHeight = 0;
    // Screen pixels y up to the painter's y down.
    Vec2 toPixels(Vec2 p) const { return {p.x, static_cast<float>(screenHeight) - p.y}; }
};

class Graphic : public UIBehaviour {
    MD_COMPONENT(Graphic, UIBehaviour)
    Graphic() = default;
    Graphic(const Graphic& o) : UIBehaviour(o), color(o.color), raycastTarget(o.raycastTarget) {}

    Color color{1, 1, 1, 1};
    // Whether pointers can hit it (a hit goes to the nearest pointer-taking ancestor).
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    // The colour it is drawn with: color times the state tint.
    Color drawColor() const;
    void setTint(Color tint) { tint_ = tint; }

    void Awake() override;
    virtual void paint(UiPaintContext& ctx) {}

    static void describe(ClassBuilder<Graphic>& b) {
        b.field("color", &Graphic::color).field("raycastTarget", &Graphic::raycastTarget);
    }

  private:
    Color tint_{1, 1, 1, 1};
};

}  // namespace md
