/*
 * Leaves copies of a template where its owner stands, paced by a countdown that Start fills from
 * ghostDelay and Update runs down. A dash flag picks the template, and noStop drops copies without
 * a dash. Dropping a copy refills the countdown.
 */
#include "player/GhostEffect.h"

#include "engine/core/Engine.h"

namespace md {

void GhostEffect::describe(ClassBuilder<GhostEffect>& b) {
    b.field("ghostDelay", &GhostEffect::ghostDelay)
        .field("ghostDelaySeconds", &GhostEffect::ghostDelaySeconds)
        .field("ghost", &GhostEffect::ghost)
        .field("ghost2", &GhostEffect::ghost2)
        .field("isActive", &GhostEffect::isActive)
        .field("isDash1", &GhostEffect::isDash1)
        .field("isDash2", &GhostEffect::isDash2)
        .field("isTurned", &GhostEffect::isTurned)
        .field("Deactivate", &GhostEffect::Deactivate)
        .field("noDodge", &GhostEffect::noDodge)
        .field("noStop", &GhostEffect::noStop);
}

void GhostEffect::Update() {
    if (!isActive || Deactivate) return;
    // The frame that brings the countdown to zero still returns here, so the copy comes one frame
    // later.
    if (ghostDelaySeconds > 0) {
        ghostDelaySeconds -= Time::deltaTime();
        return;
    }
    const Vec3 p = transform().position();
    const float r = transform().rotation();
    // isDash1 wins when both dash flags are set.
    if (isDash1 || isDash2) {
        GameObject* copy = Instantiate(isDash1 ? ghost.get() : ghost2.get(), p, r);
        ghostDelaySeconds = ghostDelay;
        if (copy && isTurned) copy->transform().setLocalScale({-1, 1, 1});
    } else if (noStop) {
        Instantiate(ghost.get(), p, r);
        ghostDelaySeconds = ghostDelay;
    }
}

MD_REGISTER_COMPONENT(GhostEffect)

}  // namespace md
