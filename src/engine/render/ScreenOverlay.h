#pragma once
// A plain colour laid over what a camera sees (the red flash of a hit): it covers a unit square
// scaled by its transform, like a one-unit sprite, but paints only the part inside the camera's
// view, as one quad no larger than the view. It sorts and is shaded by the lights like any other
// renderer; an overlay many times the size of the screen costs what a screen-sized one does.
#include "engine/render/Renderer.h"

namespace md {

class ScreenOverlay : public Renderer {
    MD_COMPONENT(ScreenOverlay, Renderer)
    // Colour, alpha included.
    Color color{1, 1, 1, 1};

    bool worldBounds(Bounds2& out) const override;
    void draw(RenderContext& ctx) override;

    static void describe(ClassBuilder<ScreenOverlay>& b) {
        b.field("color", &ScreenOverlay::color);
    }
};

}  // namespace md
