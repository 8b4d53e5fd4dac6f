#pragma once
// What the player's special projectiles (ricochets, homing shots) share with the ordinary bullet:
// the two amounts fixed at the start, the critical roll, burn and freeze, the push, and the hits
// on an enemy, a mini boss and a boss with their numbers and critical effects.
#include "engine/core/GameObject.h"

namespace md {

class BossController;
class EnemyController;
class MiniBossController;

namespace shot {

struct Damage {
    float gunCritRate = 0;
    float critDamage = 1.5f;
    int bulletDamage = 50;
    int bulletDamage2 = 0;
    int avgDmg = 0;
    int finalDmg = 0;
};

// Fixes the lower end of the range and the normal and critical amounts from the player's bonus,
// with the player's critical bonuses for the gun in hand always added.
void fix(Damage& d);
// One critical roll: `lastRoll` is the draw from 0 to 99.
bool roll(float gunCritRate, int& lastRoll);

// The critical effect of the shot at `at`, and the target's own at its crit point.
struct CritFx {
    Ref<GameObject> shotEffect;
    Vec3 at;
    float rotation = 0;
};
void enemyHit(EnemyController& e, int amount, bool crit, bool noBlood, bool critStyleNumber,
              const CritFx& fx);
void miniBossHit(MiniBossController& m, int amount, int shown, bool crit, bool critStyleNumber,
                 const CritFx& fx);
void bossHit(BossController& b, int amount, int shown, bool crit, const CritFx& fx);

// Burning enemies cannot be frozen, nor frozen ones set burning.
void burnAndFreeze(EnemyController& e, bool fire, bool ice);
// Pushes `target` away from the player: one force per frame delta that fits into `duration`.
void push(GameObject* target, float force, float duration);

void spawn(const Ref<GameObject>& tmpl, Vec3 at, float rot);

}  // namespace shot
}  // namespace md
