#pragma once
// Every ordinary enemy of a level, and the breakable objects that share its damage rules. The kind
// of enemy is the combination of flags and ranges set on its template: chasers (directly or along
// a path), chase-shooters, wanderers, runners, mimics, slimes, enemies that appear when the player
// comes near, gunners, volley and split-fire shooters.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

namespace md {

class Rigidbody2D;
class Animator;
class SpriteRenderer;

// The damage-number template's labels; code writes one of the two.
class DamageUI : public Component {
    MD_COMPONENT(DamageUI, Component)
    Ref<GameObject> damageNumber;  // text label for an ordinary hit
    Ref<GameObject> critNumber;    // text label for a critical hit
    static void describe(ClassBuilder<DamageUI>& b);

    // A hit's number near `at`, from the player's damage-number template; a hit of 0 shows none.
    static void Pop(Vec3 at, int number, bool crit);
};

class EnemyController : public Component {
    MD_COMPONENT(EnemyController, Component)
    // The enemy whose start hook ran last.
    static Ref<EnemyController> instance;

    Ref<Rigidbody2D> theRB;
    float moveSpeed = 0;
    Ref<GameObject> critPoint;
    Ref<GameObject> muzzlePoint;
    Ref<GameObject> critEffect;
    Ref<GameObject> dizzyEffect;
    Ref<GameObject> Shadow;
    bool shouldWander = false;
    bool shouldJump = false;
    bool shouldRunAway = false;
    bool shouldChasePlayer = false;
    bool shouldShoot = false;
    bool shouldChaseShoot = false;
    bool shouldTurn = false;
    bool unlimitedMove = false;
    bool isSlime = false;
    bool isMimic = false;
    bool isFloat = false;
    bool isBomb = false;
    bool isAppear = false;
    bool isSplitFire = false;
    bool isFireAll = false;
    bool hasGun = false;
    bool specialAtk = false;
    bool stunImmune = false;
    bool global = false;
    float rangeToChasePlayer = 0;
    float runawayRange = 0;
    float wanderLength = 0;
    float pauseLength = 0;
    Ref<Animator> anim;
    int health = 150;
    std::vector<Ref<GameObject>> deathSplatters;
    std::vector<Ref<GameObject>> specialEffects;
    Ref<GameObject> bloodEffect;
    Ref<GameObject> initialEffect;
    Ref<GameObject> afterEffect;
    Ref<GameObject> flameEffect;
    Ref<GameObject> iceEffect;
    bool fireOnDeath = false;
    std::vector<Ref<GameObject>> Coins;
    std::vector<Ref<GameObject>> Gems;
    Ref<GameObject> Bullet;
    Ref<GameObject> noAimBullet;
    Ref<GameObject> shootEffect;
    Ref<GameObject> firePoint;
    Ref<GameObject> droolPoint;
    std::vector<Ref<GameObject>> firePoints;
    std::vector<Ref<GameObject>> firePoints2;
    Ref<GameObject> gunArm;
    Ref<GameObject> gunArm2;
    Ref<GameObject> effectOnGun;
    float timeBetweenShots = 0;
    float rangeToShootPlayer = 0;
    Ref<SpriteRenderer> theBody;
    Ref<SpriteRenderer> theBody2;
    std::vector<Ref<SpriteRenderer>> bodyParts;
    float flashTime = 0;
    bool visible = false;
    bool canMove = false;
    bool isObject = false;
    bool isTwoObjects = false;
    int expPoints = 0;
    bool canSee = false;
    bool decoyVisible = false;
    bool hasWeapon = false;
    bool shootWhenPause = false;
    bool isBossSummon = false;
    bool noAimDecoy = false;
    bool stunned = false;
    Ref<GameObject> decoys;
    bool stopAnim = false;
    bool raidElite = false;
    bool isTailed = false;
    Ref<GameObject> tailSet;

    static void describe(ClassBuilder<EnemyController>& b);

    void Start() override;
    void Update() override;
    void OnCollisionEnter2D(const Collision2D& collision) override;

    // Attacks called by animation events and by the death.
    void FireBullet();
    void DoSpecialAtk();
    void DoChildSpecialAtk();
    Routine RunWhenHit();
    Routine ChaseWhenHit();
    Routine stopForSec();
    void InvincOn();
    void InvincOff();
    void SelfDestruct();

    // ---- Damage: the entry points for everything that hurts an ordinary enemy ----
    //
    // The hitting side decides the amount, the critical roll, the stun and the push (applied to
    // `theRB` directly), then calls, in this order:
    //     if (enemy->health > 0) {              // alive means health above 0
    //         enemy->DamageEnemy(amount);       // or DamageEnemyNoBlood for particles, ricochets
    //         crit ? enemy->DamagePop2(amount)  // the critical label
    //              : enemy->DamagePop(amount);  // the ordinary label
    //     }
    // and for a burn or freeze sets `flameEffect` / `iceEffect` active (not both at once).
    //
    // DamageEnemy(damage): whole amount, never clamped (a negative one heals; the sum saturates
    //   instead of wrapping). Flashes red for `flashTime`, spawns `bloodEffect`, widens a
    //   chaser's radius (`ChaseWhenHit`) and makes a mimic run (`RunWhenHit`). The hit that takes
    //   health from above 0 to 0 or below runs the death exactly once: combo in raids and
    //   defenses, experience and its label, coins and gems, remains, removal 1 s later. Further
    //   hits in that second still subtract but reward nothing.
    // DamageEnemyNoBlood(damage): the same with a lighter reaction: no blood, no chase widening,
    //   only `theBody` flashes, and the death leaves the animator and `theBody2` as they are.
    // DamagePop(number) / DamagePop2(number): a floating number at the enemy from
    //   `PlayerController.damageUI`; 0 shows nothing.
    // Stunned(duration): stops the enemy for `duration` seconds and shows `dizzyEffect`, unless
    //   it is `isObject` or `stunImmune` (the duration is recorded either way).
    void DamageEnemy(int damage);
    void DamageEnemyNoBlood(int damage);
    void DamagePop(int number);
    void DamagePop2(int number);
    void Stunned(float duration);
    void EndStun();
    Routine Freeze();
    void ResetColor();
    void DestroyEnemy();
    void Destroy();

    // Run-time state, for tests and the state dump.
    float shotCountdown() const { return shotCounter; }
    bool stunPending() const { return startStun; }
    Vec3 currentMoveDirection() const { return moveDirection; }
    bool deathRan() const { return dead_; }

  private:
    void stunCountdown();
    void endStun();
    void face(Vec3 target, bool flipGunArm);
    void fireAt(GameObject* decoyTarget, bool withEffect);
    void spawnBullet(GameObject* tmpl, GameObject* at, GameObject* decoyTarget);
    void statusUpkeep();
    void die(bool full);
    void leaveRemains(int splatter, int turn);
    void keepTailUnderSet();
    void paintTail(Color colour);
    Vec3 playerPosition() const;
    bool fadingIn() const;

    Vec3 moveDirection{};
    float wanderCounter = 0;
    float pauseCounter = 0;
    Vec3 wanderDirection{};
    float shotCounter = 0;
    Color originColor{};
    Vec2 gunDirection{};
    float stunDuration = 0;
    float stunTimer = 0;
    float stunCooldown = 0;
    bool startStun = false;
    bool dead_ = false;                    // the death has run once
    std::vector<Ref<GameObject>> volley_;  // shots fired this frame
    std::int64_t volleyFrame_ = -1;
};

}  // namespace md
