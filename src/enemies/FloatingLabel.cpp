#include "enemies/FloatingLabel.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace md {

void FloatingLabel::Awake() {
    labels_.clear();
    alphas_.clear();
    for (Text* t : gameObject()->GetComponentsInChildren<Text>(true)) {
        labels_.emplace_back(t);
        alphas_.push_back(t->color.a);
    }
    // Placed at once: a label drawn before its first placement would flash in the middle of
    // the screen.
    place();
}

void FloatingLabel::LateUpdate() {
    const float dt = Time::deltaTime();
    age_ += dt;
    Vec3 p = transform().position();
    p.y += riseSpeed * dt;
    transform().setPosition(p);
    // A zero fade time means the label stays fully drawn until its object goes.
    const float left = fadeTime > 0 ? std::clamp(1 - age_ / fadeTime, 0.f, 1.f) : 1.f;
    for (size_t i = 0; i < labels_.size(); ++i)
        if (Text* t = labels_[i].get()) t->color.a = alphas_[i] * left;
    place();
}

// Each label sits on its canvas with centred anchors, so its anchored position is its offset
// from the middle of the screen in canvas units. Working it out from the screen rather than
// from the canvas's transform also holds on the first frame, before the new canvas is laid out.
void FloatingLabel::place() {
    Camera* cam = Camera::main();
    if (!cam) return;
    const Vec3 screen = cam->WorldToScreenPoint(transform().position());
    const int w = Input::screenWidth(), h = Input::screenHeight();
    for (const Ref<Text>& label : labels_) {
        Text* t = label.get();
        RectTransform* rt = t ? t->gameObject()->GetComponent<RectTransform>() : nullptr;
        Canvas* canvas = t ? t->gameObject()->GetComponentInParent<Canvas>() : nullptr;
        if (!rt || !canvas) continue;
        const float s = canvas->scaleFor(w, h);
        if (s <= 0) continue;
        rt->setAnchoredPosition(
            {(screen.x - float(w) * 0.5f) / s, (screen.y - float(h) * 0.5f) / s});
    }
}

MD_REGISTER_COMPONENT(FloatingLabel)

}  // namespace md
