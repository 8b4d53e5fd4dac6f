#pragma once
// The player's health. Only the two counters that the level session hands to the profile are
// here yet; hits, invincibility, death and revive arrive with their own issue.
#include "engine/core/GameObject.h"

namespace md {

class PlayerHealth : public Component {
    MD_COMPONENT(PlayerHealth, Component)
    static Ref<PlayerHealth> instance;

    int currentHealth = 0;
    int maxHealth = 0;
    float invincCount = 0;  // seconds of invincibility left (a dash grants some)

    static void describe(ClassBuilder<PlayerHealth>& b);
    void Awake() override;  // registers the live player health

    // Forward point for the revive offer: spends one revive. Bringing the avatar back (light,
    // sprite, "EnablePlayer" after a second) arrives with the health issue.
    void Revive();
};

}  // namespace md
