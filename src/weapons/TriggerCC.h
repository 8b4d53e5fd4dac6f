#pragma once
// A damage-over-time and crowd-control zone. It is the burn (fire) and freeze (ice) effect that
// hits switch on under an enemy, and it can sit on other damaging objects too. While its
// `Duration` lasts it hurts the ordinary enemies and mini bosses it touches once every
// `dmgSeconds` (a mini boss takes the bare `ccDmg`, without the player's bonus), and an ice
// zone stops the enemy it collides with. The burning or frozen enemy itself switches the effect
// off when `Duration` has run out and puts it back to 4 for the next time.
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Routine.h"

namespace md {

class Collider2D;
class EnemyController;
class MiniBossController;

class TriggerCC : public Component {
    MD_COMPONENT(TriggerCC, Component)
    // The zone whose start hook ran last.
    static Ref<TriggerCC> instance;

    float knockbackForce = 0;
    float knockbackDuration = 0;
    float stunDuration = 0;
    float dmgDuration = 0;  // countdown to the next damage tick, seconds
    float Duration = 4;     // seconds of effect left while active
    float timer1 = 0;
    float dmgSeconds = 0;  // interval between ticks: the template's dmgDuration, kept at start
    bool isDot = false;    // deals damage over time (and only then does Duration count down)
    bool isTrigger = false;
    bool isFireCC = false;  // a burn: its ticks are opened by the frame update
    bool isIceCC = false;   // a freeze: enemies it collides with stop moving
    int ccDmg = 0;          // damage per tick before the player's bonus
    bool dmgEnemy = false;  // a burn tick is open

    static void describe(ClassBuilder<TriggerCC>& b);

    void Start() override;
    void Update() override;
    void OnCollisionEnter2D(const Collision2D& collision) override;
    void OnCollisionStay2D(const Collision2D& collision) override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnTriggerStay2D(Collider2D* other) override;

    // Opens one burn tick until the next frame.
    Routine DamageEnemy();

    // The amount an ordinary enemy takes per tick: ccDmg plus the player's bonus share of it.
    int zoneDamage() const;

  private:
    std::vector<Ref<GameObject>> hurtThisTick_;  // each enemy or mini boss once per tick
    void tickOnEnter(GameObject* other, bool freeze);
    void tickWhileOpen(GameObject* other);
    // Hurts the object's enemy or mini boss; false when it has neither.
    bool hurt(GameObject* o);
};

}  // namespace md
