#pragma once
// Swallows the player's bullets that touch it (shields, armoured parts).
#include "engine/core/GameObject.h"

namespace md {

class ImmuneToBullet : public Component {
    MD_COMPONENT(ImmuneToBullet, Component)
    float distancex = 0;

    static void describe(ClassBuilder<ImmuneToBullet>& b) {
        b.field("distancex", &ImmuneToBullet::distancex);
    }
    void OnCollisionEnter2D(const Collision2D& collision) override;
    void OnTriggerEnter2D(Collider2D* other) override;
};

}  // namespace md
