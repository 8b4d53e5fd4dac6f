#pragma once
// A hurt-box that damages the player on contact: enemy bodies, melee swings, boss attack objects
// and hazards. A pushing one also stuns the player and knocks it back; a proximity one hurts every
// frame the player is close. It can follow the muzzle of the enemy that spawned it or a boss's
// effect point, and it vanishes once the player has reached the level exit.
#include "engine/core/GameObject.h"

namespace md {

class Rigidbody2D;

class DamagePlayer : public Component {
    MD_COMPONENT(DamagePlayer, Component)
    bool knockBack = false;     // a hit also pushes and stuns the player
    bool isProjectile = false;  // loses its circle collider on a wall
    bool collideDirt = false;   // breaks the dirt it runs into
    bool bossObject = false;    // removed once the boss is dead
    bool isTrigger = false;     // hurts whenever the player is within reach
    bool autoOff = false;       // its colliders switch off shortly after it appears
    bool dmgCompanion = false;
    bool bossPoint1 = false;  // rides on the boss's first effect point
    bool bossPoint2 = false;
    bool enemyPoint1 = false;
    bool enemyPoint2 = false;
    float knockbackForce = 0;
    float knockbackDuration = 0;  // push budget, seconds
    float stunDuration = 0;
    bool chargedAtk = false;   // a charged attack its enemy gives up when stunned
    bool isCompanion = false;  // a companion's: stays when the player reaches the exit
    bool followEnemy = false;  // stays on parentEnemy's muzzle
    Ref<GameObject> parentEnemy;

    static void describe(ClassBuilder<DamagePlayer>& b);
    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnTriggerStay2D(Collider2D* other) override;
    void OnCollisionEnter2D(const Collision2D& collision) override;
    void OnCollisionStay2D(const Collision2D& collision) override;
    void OnParticleCollision(GameObject* other) override;
    void Deactivate();

    // Pushes `victim` away from `from`: one force per frame delta that fits into `duration`,
    // all at once. Returns the number of forces applied. Nothing is pushed when the frame delta
    // is 0 (a contact while paused), which would otherwise never fill the budget.
    static int Push(Rigidbody2D* victim, Vec3 from, Vec3 to, float force, float duration,
                    float& used);

  private:
    void hitPlayer(GameObject* player);
    void afterSolidContact(GameObject* other, bool checkDirt);
    float timer1 = 0;  // push budget used; 0 between hits
    float timer2 = 0;
};

}  // namespace md
