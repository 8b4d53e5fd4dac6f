#pragma once
// A puddle on the floor: whatever walks through it leaves ripples at its shadow, one when it
// steps in and then at a steady cadence while it stays: a moving player about every 0.08 s, a
// standing one every 0.7 s, enemies every 0.2 s (one chain shared by all of them), mini bosses
// every 0.05 s and boss parts tagged "Ripple Part" every 0.4 s. Something without a shadow
// leaves none.
#include "engine/core/GameObject.h"

namespace md {

class PuddleScript : public Component {
    MD_COMPONENT(PuddleScript, Component)
    Ref<GameObject> Effect;   // the ripple of the player and of enemies
    Ref<GameObject> Effect2;  // the ripple of boss parts

    static constexpr float kMovingPlayerDelay = 0.08f;
    static constexpr float kStandingPlayerDelay = 0.7f;
    static constexpr float kEnemyDelay = 0.2f;
    static constexpr float kMiniBossDelay = 0.05f;
    static constexpr float kBossPartDelay = 0.4f;

    static void describe(ClassBuilder<PuddleScript>& b);
    void Awake() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnTriggerStay2D(Collider2D* other) override;

    void Ripple();
    void Ripple2();
    Routine RippleEnemy(Ref<GameObject> Shadow);
    Routine RippleMiniBoss(Ref<GameObject> Shadow);
    Routine RippleBoss(Ref<GameObject> Shadow);

    // The shadow a walker ripples at: the mini boss's when it is one, else the enemy's.
    static GameObject* enemyShadow(GameObject* enemy, bool* isMiniBoss = nullptr);

  private:
    bool makeRipple = false;
    bool makeStillRipple = false;
    bool makeEnemyRipple = false;
    bool makeBossRipple = false;

    void rippleAt(GameObject* at, const Ref<GameObject>& effect);
    void rippleAtPlayer();
    Routine rippleLater(Ref<GameObject> at, float delay, bool boss);
};

}  // namespace md
