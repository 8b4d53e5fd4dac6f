#pragma once
// An interface image: a sprite frame stretched over the element's rectangle, or a plain
// rectangle of its colour without one. "Filled" images show only fillAmount of themselves:
// from the left ("Horizontal"), from the bottom ("Vertical"), or as a clockwise sweep
// ("Radial360", starting at the bottom, right, top or left for fillOrigin 0 to 3). "Sliced"
// images keep their frame's borders (sliceBorder pixels on each side, drawn sliceScale canvas
// units per pixel) and stretch only the middle, for panels of any size.
#include <string>

#include "engine/ui/Graphic.h"

namespace md {

struct SpriteFrame;

class Image : public Graphic {
    MD_COMPONENT(Image, Graphic)
    std::string sprite;
    // "Simple", "Filled" or "Sliced" (named imageType, as "type" names the component in data).
    std::string imageType = "Simple";
    std::string fillMethod = "Horizontal";
    int fillOrigin = 0;
    float fillAmount = 1;
    bool fillClockwise = true;
    // Keeps the sprite's shape inside the rectangle instead of stretching it.
    bool preserveAspect = false;
    int sliceBorder = 0;
    float sliceScale = 4;

    // The frame drawn: a button's state sprite while one is set, else `sprite`.
    const std::string& shownSprite() const {
        return overrideSprite_.empty() ? sprite : overrideSprite_;
    }
    // Set by a button's sprite-swap transition; empty gives `sprite` back.
    void setOverrideSprite(const std::string& frame) {
        if (overrideSprite_ != frame) overrideSprite_ = frame;
    }

    void paint(UiPaintContext& ctx) override;

    static void describe(ClassBuilder<Image>& b) {
        b.field("sprite", &Image::sprite)
            .field("imageType", &Image::imageType)
            .field("fillMethod", &Image::fillMethod)
            .field("fillOrigin", &Image::fillOrigin)
            .field("fillAmount", &Image::fillAmount)
            .field("fillClockwise", &Image::fillClockwise)
            .field("preserveAspect", &Image::preserveAspect)
            .field("sliceBorder", &Image::sliceBorder)
            .field("sliceScale", &Image::sliceScale);
    }

  private:
    void paintSliced(UiPaintContext& ctx, const SpriteFrame& frame, const Rect& r);
    std::string overrideSprite_;
};

}  // namespace md
