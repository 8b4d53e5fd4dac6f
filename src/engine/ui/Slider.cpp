/*
 * Keeps a value inside its bounds and mirrors it in the anchors of the fill and the handle.
 * Run-time changes pass through set, which clamps, stores, redraws and then may run the listeners;
 * a press or drag becomes a value in dragTo first.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace md {

MD_REGISTER_COMPONENT(Slider)

void Slider::Awake() {
    Selectable::Awake();
    if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
    value_ = clamped(value_);
}

float Slider::clamped(float v) const {
    // std::clamp would hand a NaN straight back, and a stored NaN never equals itself, so set
    // would report a change every time.
    if (!std::isfinite(v)) v = min_;
    // The bounds may arrive in either order, and std::clamp is undefined when its low end is above
    // its high end.
    const float lo = std::min(min_, max_), hi = std::max(min_, max_);
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::set(float v, bool notify) {
    const float next = clamped(v);
    if (next == value_) return;
    value_ = next;
    updateVisuals();
    if (notify) onValueChanged.Invoke(value_, "slider \"" + gameObject()->path() + "\"");
}

void Slider::setValue(float v) {
    set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    set(v, false);
}

void Slider::setMinValue(float v) {
    min_ = v;
    set(value_, true);
    // set returns early when the value stays, yet its place moves: value 5 goes from 0.5 to 0.25
    // when the maximum rises from 10 to 20.
    updateVisuals();
}

void Slider::setMaxValue(float v) {
    max_ = v;
    set(value_, true);
    updateVisuals();
}

float Slider::normalizedValue() const {
    if (max_ == min_) return 0;
    return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::updateVisuals() {
    const float n = normalizedValue();
    if (RectTransform* f = fillRect.get()) {
        if (f->anchorMin != Vec2{0, 0} || f->anchorMax != Vec2{n, 1}) f->setAnchors({0, 0}, {n, 1});
    }
    if (RectTransform* h = handleRect.get()) {
        if (h->anchorMin != Vec2{n, 0} || h->anchorMax != Vec2{n, 1}) h->setAnchors({n, 0}, {n, 1});
    }
}

void Slider::dragTo(Vec2 p) {
    if (!interactable || !isActiveAndEnabled()) return;
    // The fill's parent (the fill area) spans the track; without one the slider itself does.
    RectTransform* track = nullptr;
    if (RectTransform* f = fillRect.get())
        if (Transform* parent = f->transform().parent())
            track = parent->gameObject()->GetComponent<RectTransform>();
    if (!track) track = GetComponent<RectTransform>();
    if (!track) return;
    const Rect r = track->rect();
    if (r.width <= 0) return;
    const Vec2 local = track->transform().InverseTransformPoint(Vec3(p)).xy();
    const float t = std::clamp((local.x - r.x) / r.width, 0.0f, 1.0f);
    // A quarter of the way along bounds 10 to 20 gives 12.5, or 13 with wholeNumbers.
    setValue(min_ + (max_ - min_) * t);
}

void Slider::OnPointerDown(const PointerEventData& e) {
    Selectable::OnPointerDown(e);
    dragTo(e.position);
}

void Slider::OnDrag(const PointerEventData& e) {
    dragTo(e.position);
}

}  // namespace md
