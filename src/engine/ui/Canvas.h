#pragma once
// A screen-space canvas: the root of an interface tree, drawn over the world. Its rectangle is
// the whole screen measured in canvas units, scaled so that a layout made for the reference
// resolution fits any window: with "ScaleWithScreenSize", the scale follows the width
// (matchWidthOrHeight 0), the height (1) or a blend of the two; "ConstantPixelSize" uses
// scaleFactor as it is. Canvases draw in sortingOrder, later ones on top.
#include <string>

#include "engine/core/Component.h"
#include "engine/render/Tracked.h"

namespace md {

class Canvas : public Component, public Tracked<Canvas> {
    MD_COMPONENT(Canvas, Component)
    std::string uiScaleMode = "ScaleWithScreenSize";
    Vec2 referenceResolution{1280, 720};
    float matchWidthOrHeight = 0.5f;
    float scaleFactor = 1;  // with "ConstantPixelSize"
    int sortingOrder = 0;

    // Screen pixels per canvas unit for a screen of this size.
    float scaleFor(int screenWidth, int screenHeight) const;
    // As of the last layout.
    float currentScale() const { return currentScale_; }
    // True when no ancestor carries a canvas (nested canvases lay out like any element).
    bool isRootCanvas() const;

    void Awake() override;

    static void describe(ClassBuilder<Canvas>& b) {
        b.field("uiScaleMode", &Canvas::uiScaleMode)
            .field("referenceResolution", &Canvas::referenceResolution)
            .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
            .field("scaleFactor", &Canvas::scaleFactor)
            .field("sortingOrder", &Canvas::sortingOrder);
    }

  private:
    friend class EventSystem;
    float currentScale_ = 1;
};

}  // namespace md
