#pragma once
// The layout of an interface element inside its parent's rectangle: two anchors (fractions of the
// parent's rectangle), a pivot (a fraction of the element's own rectangle), the pivot's position
// relative to the anchors, and a size added to the anchors' span. The layout writes the object's
// Transform, so an element's world position is its pivot in screen pixels (y up from the
// bottom-left corner) and game code may read or move it either way: moving the Transform moves
// the anchored position with it.
#include "engine/core/Component.h"
#include "engine/render/RenderTypes.h"

namespace md {

class RectTransform : public Component {
    MD_COMPONENT(RectTransform, Component)
    RectTransform() = default;
    // A copy is laid out afresh under its new parent.
    RectTransform(const RectTransform& o)
        : Component(o),
          anchorMin(o.anchorMin),
          anchorMax(o.anchorMax),
          pivot(o.pivot),
          sizeDelta(o.sizeDelta),
          anchoredPosition_(o.anchoredPosition()) {}

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    // Size beyond the anchors' span (the full size when both anchors are equal).
    Vec2 sizeDelta{100, 100};

    Vec2 anchoredPosition() const;
    void setAnchoredPosition(Vec2 position);
    void setSizeDelta(Vec2 size);
    void setAnchors(Vec2 min, Vec2 max);

    // The element's rectangle around its pivot, in its own (canvas) units.
    Rect rect() const { return rect_; }
    // Corners in world space (screen pixels, y up): bottom-left, top-left, top-right,
    // bottom-right.
    void GetWorldCorners(Vec3 out[4]) const;
    // Whether a screen point (pixels, y up) lies inside the element (rotation and scale
    // included).
    bool containsScreenPoint(Vec2 screenPoint) const;
    // The pivot's screen position (pixels, y up).
    Vec2 screenPosition() const;

    // Layout against the parent's rectangle (the interface's layout pass calls it top down).
    void layout(const Rect& parentRect);
    // The rectangle of a root canvas, which the screen drives.
    void driveAsCanvas(Vec2 size);
    bool laidOut() const { return laidOut_; }

    static void describe(ClassBuilder<RectTransform>& b) {
        b.field("anchorMin", &RectTransform::anchorMin)
            .field("anchorMax", &RectTransform::anchorMax)
            .field("pivot", &RectTransform::pivot)
            .field("sizeDelta", &RectTransform::sizeDelta)
            .field("anchoredPosition", &RectTransform::anchoredPosition_);
    }

  private:
    // Picks up a move of the Transform made since the last layout.
    void pull() const;
    Vec2 anchorReference(const Rect& parent) const;

    mutable Vec2 anchoredPosition_{};
    Rect rect_{-50, -50, 100, 100};
    Rect parentRect_{};
    bool laidOut_ = false;
    mutable std::uint32_t writtenVersion_ = 0;
};

}  // namespace md
