#pragma once
// An interface image: a sprite frame stretched over the element's rectangle, or a plain
// rectangle of its colour without one. "Filled" images show only fillAmount of themselves:
// from the left ("Horizontal"), from the bottom ("Vertical"), or as a clockwise sweep
// ("Radial360", starting at the bottom, right, top or left for fillOrigin 0 to 3).
#include <string>

#include "engine/ui/Graphic.h"

namespace md {

class Image : public Graphic {
    MD_COMPONENT(Image, Graphic)
    std::string sprite;
    std::string type = "Simple";  // "Simple" or "Filled"
    std::string fillMethod = "Horizontal";
    int fillOrigin = 0;
    float fillAmount = 1;
    bool fillClockwise = true;
    // Keeps the sprite's shape inside the rectangle instead of stretching it.
    bool preserveAspect = false;

    void paint(UiPaintContext& ctx) override;

    static void describe(ClassBuilder<Image>& b) {
        b.field("sprite", &Image::sprite)
            .field("type", &Image::type)
            .field("fillMethod", &Image::fillMethod)
            .field("fillOrigin", &Image::fillOrigin)
            .field("fillAmount", &Image::fillAmount)
            .field("fillClockwise", &Image::fillClockwise)
            .field("preserveAspect", &Image::preserveAspect);
    }
};

}  // namespace md
