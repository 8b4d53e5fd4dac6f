/*
 * Turns pointer positions into a stick input that lasts until release. A press goes straight to
 * OnDrag, which divides the offset from the centre by the radius and lets HandleInput apply the
 * dead zone, the length limit and the handle's place. Horizontal and Vertical snap only when read,
 * so input_ itself keeps the unsnapped lean.
 */
#include "engine/ui/Joystick.h"

#include <cmath>

#include "engine/core/GameObject.h"

namespace md {

MD_REGISTER_COMPONENT(Joystick)

Joystick::Joystick(const Joystick& o)
    : UIBehaviour(o),
      Tracked<Joystick>(o),
      handleRange(o.handleRange),
      deadZone(o.deadZone),
      axisOptions(o.axisOptions),
      snapX(o.snapX),
      snapY(o.snapY),
      background(o.background),
      handle(o.handle),
      action(o.action) {}

void Joystick::Awake() {
    if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

RectTransform* Joystick::backgroundRect() const {
    if (RectTransform* b = background.get()) return b;
    return gameObject() ? GetComponent<RectTransform>() : nullptr;
}

float Joystick::snap(float value, bool horizontalAxis) const {
    if (value == 0) return value;
    if (axisOptions == "Both") {
        // Snapping with both axes picks the axis the stick leans to more (45° sectors).
        const float angle = math::angleDeg(input_.normalized());
        // The sign is dropped, so up and down share the same sectors. An input of (0.9, 0.2) leans
        // about 12.5° and reads (1, 0) with both snaps on; (0.7, 0.7) at 45° reads (1, 1).
        const float a = std::fabs(angle);
        if (horizontalAxis) {
            if (a < 22.5f || a > 157.5f) return value > 0 ? 1.0f : -1.0f;
            if (a > 67.5f && a < 112.5f) return 0;
            return value > 0 ? 1.0f : -1.0f;
        }
        if (a > 67.5f && a < 112.5f) return value > 0 ? 1.0f : -1.0f;
        if (a < 22.5f || a > 157.5f) return 0;
        return value > 0 ? 1.0f : -1.0f;
    }
    return value > 0 ? 1.0f : -1.0f;
}

float Joystick::Horizontal() const {
    return snapX ? snap(input_.x, true) : input_.x;
}
float Joystick::Vertical() const {
    return snapY ? snap(input_.y, false) : input_.y;
}

Vec2 Joystick::screenCenter() const {
    RectTransform* b = backgroundRect();
    if (!b) return {};
    const Rect r = b->rect();
    // Takes the middle of the rectangle, not its pivot, so a background with an off-centre pivot
    // still reads zero in its middle.
    return b->transform().TransformPoint(Vec3(r.x + r.width * 0.5f, r.y + r.height * 0.5f)).xy();
}

Vec2 Joystick::screenRadius() const {
    RectTransform* b = backgroundRect();
    if (!b) return {1, 1};
    const Vec3 s = b->transform().lossyScale();
    const Rect r = b->rect();
    return {std::fabs(r.width * 0.5f * s.x), std::fabs(r.height * 0.5f * s.y)};
}

void Joystick::OnPointerDown(const PointerEventData& e) {
    OnDrag(e);
}

void Joystick::OnDrag(const PointerEventData& e) {
    RectTransform* b = backgroundRect();
    if (!b) return;
    const Vec2 radiusPx = screenRadius();
    // A background without size can't scale the offset; the previous input stays as it was.
    if (radiusPx.x <= 0 || radiusPx.y <= 0) return;
    const Vec2 offset = e.position - screenCenter();
    input_ = {offset.x / radiusPx.x, offset.y / radiusPx.y};
    // Dropped before the length is measured, so movement on the unused axis can't pass the dead
    // zone or shorten the other axis.
    if (axisOptions == "Horizontal") input_.y = 0;
    if (axisOptions == "Vertical") input_.x = 0;
    const Rect r = b->rect();
    // This radius is in canvas units, as the handle's anchored position is, while the one above is
    // in pixels.
    HandleInput(input_.magnitude(), input_.normalized(), {r.width * 0.5f, r.height * 0.5f});
}

void Joystick::HandleInput(float magnitude, Vec2 normalised, Vec2 radius) {
    if (magnitude > deadZone) {
        // With a radius of 100 pixels, an offset of 150 gives 1.5 and is cut to 1. A length
        // exactly at the dead zone still reads zero.
        if (magnitude > 1) input_ = normalised;
    } else {
        input_ = {};
    }
    if (RectTransform* h = handle.get())
        h->setAnchoredPosition(
            {input_.x * radius.x * handleRange, input_.y * radius.y * handleRange});
}

void Joystick::OnPointerUp(const PointerEventData&) {
    input_ = {};
    if (RectTransform* h = handle.get()) h->setAnchoredPosition({});
}

void Joystick::OnDisable() {
    // A stick switched off mid-drag must not keep steering once it comes back.
    input_ = {};
    if (RectTransform* h = handle.get()) h->setAnchoredPosition({});
}

}  // namespace md
