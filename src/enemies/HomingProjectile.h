#pragma once
// A projectile that steers towards its target. Fired by an enemy it chases the player, or the
// Raccoon's decoy while one is out, and a missile with a solid body bores through dirt; its
// damage to the player is dealt by the enemy bullet or hurt-box on the same object. Fired by the
// player it chases the nearest visible enemy, mini boss or boss and hits what it meets with the
// player's damage and critical hits; with nothing to chase it flies straight on when it leaves a
// trail, and otherwise fizzles out.
#include <vector>

#include "engine/core/GameObject.h"

namespace md {

class Gun;
class Rigidbody2D;

class HomingProjectile : public Component {
    MD_COMPONENT(HomingProjectile, Component)
    Ref<GameObject> Target;  // what it steers towards
    int hitCount = 0;
    int totalHit = 0;
    Ref<Rigidbody2D> rb;
    float Speed = 0;
    float rotateSpeed = 0;     // turn rate
    float rotateDistance = 0;  // no steering closer than this
    float deActCount = 0;      // seconds before the turning freezes (3 when 0 or less)
    Ref<GameObject> impactEffect;
    Ref<GameObject> critEffect;
    Ref<GameObject> Light;
    float gunCritRate = 0;
    float critDamage = 1.5f;
    int bulletDamage = 50;
    int bulletDamage2 = 0;
    int critChance = 0;
    int avgDmg = 0;
    int finalDmg = 0;
    Ref<GameObject> nearestEnemy;
    std::vector<Ref<GameObject>> enemies;
    std::vector<Ref<GameObject>> bosses;
    Ref<GameObject> enemyController;
    bool isEnemy = false;  // fired by an enemy
    bool isDelay = false;  // homing switches on half a second after the start
    bool isActive = false;
    bool hasBody = false;  // a missile with a solid body
    bool isCollide = false;
    Ref<Gun> currentGunData;
    float startSpeed = 0;

    static void describe(ClassBuilder<HomingProjectile>& b);
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnCollisionEnter2D(const Collision2D& collision) override;
    void OnBecameInvisible() override;

    void MoveAgain();
    void Deactivate();
    void Activate();
    void NoTarget();
    void DestroyBullet();

  private:
    void spawnImpact();
    void playerUpdate();
    void fizzle();
    void playerHit(GameObject* target, bool boss);
    bool deactivateQueued_ = false;
};

}  // namespace md
