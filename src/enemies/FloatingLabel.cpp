#include "enemies/FloatingLabel.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"

namespace md {

void FloatingLabel::Start() {
    labels_.clear();
    alphas_.clear();
    for (Text* t : gameObject()->GetComponentsInChildren<Text>(true)) {
        labels_.emplace_back(t);
        alphas_.push_back(t->color.a);
    }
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

void FloatingLabel::place() {
    Camera* cam = Camera::main();
    if (!cam) return;
    const Vec3 screen = cam->WorldToScreenPoint(transform().position());
    for (const Ref<Text>& label : labels_)
        if (Text* t = label.get()) {
            const Vec3 at = t->transform().position();
            t->transform().setPosition({screen.x, screen.y, at.z});
        }
}

MD_REGISTER_COMPONENT(FloatingLabel)

}  // namespace md
