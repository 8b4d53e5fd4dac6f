#pragma once
// The player's hit points, an optional shield and the invincibility window after a hit. Every
// hit costs one point (or one shield point); at zero the avatar freezes, its gun is put away and,
// three seconds later, the death screen offers a revive. A revive brings the player back with
// full health a second later and three seconds of invincibility.
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

namespace md {

class PlayerHealth : public Component {
    MD_COMPONENT(PlayerHealth, Component)
    static Ref<PlayerHealth> instance;

    int currentHealth = 0;  // never below 0; 0 means dead
    int currentShield = 0;
    int maxHealth = 0;
    float flashTime = 0;  // seconds the hit flash lasts
    float damageInvincLength = 1;
    float invincCount = 0;  // seconds of invincibility left; the dash and ultimate write it too
    bool shieldActive = false;

    static void describe(ClassBuilder<PlayerHealth>& b);
    void Awake() override;  // registers the live player health
    void Start() override;
    void Update() override;

    void DamagePlayer();
    void HealPlayer(int healAmount);
    void HealthUp();
    void ChangeHealth(int hp);
    void MakeInvincible(float length);
    void Revive();
    void EnablePlayer();
    void Transparent();
    Routine DeathScreen();
    // Shows the health, maximum included, on the running scene's HUD. A player carried into a
    // new scene keeps its values, but that scene's HUD starts from its own defaults.
    void ShowOnHud();

  private:
    void die();
    void showHealth(bool withMaximum);
};

}  // namespace md
