/*
 * Places an element inside its parent's rectangle and keeps its anchored position and its
 * Transform in step. layout writes the Transform and notes its version; pull later compares
 * versions and turns a move made elsewhere back into an anchored position. Setters lay out again
 * at once only after a first layout, since parentRect_ holds no real parent before that.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"

namespace md {

MD_REGISTER_COMPONENT(RectTransform)

Vec2 RectTransform::anchorReference(const Rect& parent) const {
    // For a parent from x -100, 200 wide, anchors 0 and 1 with pivot 0.5 give 0; both anchors at 1
    // give 100.
    return {parent.x + parent.width * (anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x),
            parent.y + parent.height * (anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y)};
}

void RectTransform::pull() const {
    if (!laidOut_ || !gameObject()) return;
    const Transform& t = transform();
    if (t.version() == writtenVersion_) return;
    anchoredPosition_ = t.localPosition().xy() - anchorReference(parentRect_);
    writtenVersion_ = t.version();
}

Vec2 RectTransform::anchoredPosition() const {
    pull();
    return anchoredPosition_;
}

void RectTransform::setAnchoredPosition(Vec2 position) {
    // Takes in a pending Transform move first; otherwise the pull inside layout would overwrite
    // the new position with it.
    pull();
    anchoredPosition_ = position;
    if (laidOut_) layout(parentRect_);
}

void RectTransform::setSizeDelta(Vec2 size) {
    sizeDelta = size;
    if (laidOut_) layout(parentRect_);
}

void RectTransform::setAnchors(Vec2 min, Vec2 max) {
    // A pending move has to be measured against the old anchors, so this comes before they change.
    pull();
    anchorMin = min;
    anchorMax = max;
    if (laidOut_) layout(parentRect_);
}

void RectTransform::layout(const Rect& parent) {
    if (!gameObject()) return;
    // Must run while parentRect_ is still the old parent, which the Transform's position was based
    // on.
    pull();
    parentRect_ = parent;
    laidOut_ = true;
    const Vec2 size{parent.width * (anchorMax.x - anchorMin.x) + sizeDelta.x,
                    parent.height * (anchorMax.y - anchorMin.y) + sizeDelta.y};
    // The pivot is the origin: a 100 x 40 element with pivot (0.5, 0) spans x -50 to 50 and y 0 to
    // 40.
    rect_ = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    Transform& t = transform();
    const Vec2 want = anchorReference(parent) + anchoredPosition_;
    const Vec3 lp = t.localPosition();
    if (lp.x != want.x || lp.y != want.y) t.setLocalPosition({want.x, want.y, lp.z});
    // Noted after the write, so that pull doesn't mistake the layout's own move for an outside
    // one.
    writtenVersion_ = t.version();
}

void RectTransform::driveAsCanvas(Vec2 size) {
    pivot = {0.5f, 0.5f};
    rect_ = {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
    sizeDelta = size;
    anchoredPosition_ = {};
    laidOut_ = false;  // the canvas's own position belongs to the screen, not to anchors
}

void RectTransform::GetWorldCorners(Vec3 out[4]) const {
    const Affine2 m = transform().localToWorld();
    out[0] = m.apply(Vec3(rect_.x, rect_.y));
    out[1] = m.apply(Vec3(rect_.x, rect_.yMax()));
    out[2] = m.apply(Vec3(rect_.xMax(), rect_.yMax()));
    out[3] = m.apply(Vec3(rect_.xMax(), rect_.y));
}

bool RectTransform::containsScreenPoint(Vec2 p) const {
    if (!gameObject()) return false;
    const Affine2 m = transform().localToWorld();
    const float det = m.a * m.d - m.b * m.c;
    // An element scaled to zero has no inverse transform and contains no point.
    if (det == 0) return false;
    const Vec2 local = m.inverse().apply(Vec3(p)).xy();
    return local.x >= rect_.x && local.x <= rect_.xMax() && local.y >= rect_.y &&
           local.y <= rect_.yMax();
}

Vec2 RectTransform::screenPosition() const {
    return transform().position().xy();
}

}  // namespace md
