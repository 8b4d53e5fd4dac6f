#pragma once
// The stronger single enemies that guard a level section: a simpler brain than the ordinary
// enemy's. It chases, wanders with pauses and fires while pausing, dashes with a short
// invincibility while walking, flees, and leaves a trail when it is a slime. Its death drops
// coins and gems in every level mode, moves the player off a centred exit and opens the exit it
// holds.
#include <cstddef>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

namespace md {

class Rigidbody2D;
class Animator;
class SpriteRenderer;

class MiniBossController : public Component {
    MD_COMPONENT(MiniBossController, Component)
    // The mini boss whose start hook ran last.
    static Ref<MiniBossController> instance;

    Ref<Rigidbody2D> theRB;
    float moveSpeed = 0;
    float dashSpeed = 8;
    float dashLength = 0.5f;  // kept for the templates; a dash lasts `wanderLength`
    float dashCooldown = 1;
    float dashInvinc = 0.5f;
    Ref<GameObject> critPoint;
    Ref<GameObject> muzzlePoint;
    Ref<GameObject> critEffect;
    Ref<GameObject> muzzleFlash;
    Ref<GameObject> Shadow;
    Ref<GameObject> levelExit;
    bool shouldWander = false;
    bool shouldJump = false;
    bool shouldRunAway = false;
    bool shouldChasePlayer = false;
    bool shouldShoot = false;
    bool unlimitedMove = false;
    bool isFireAll = false;
    bool isSlime = false;
    bool isMimic = false;
    bool hasGun = false;
    bool turnFirepoint = false;
    float rangeToChasePlayer = 0;
    float runawayRange = 0;
    float wanderLength = 0;
    float pauseLength = 0;
    float oldPos = 0;
    float dashCounter = 0;
    float invincCount = 0;
    Ref<Animator> anim;
    int health = 150;
    std::vector<Ref<GameObject>> deathSplatters;
    Ref<GameObject> bloodEffect;
    std::vector<Ref<GameObject>> Coins;
    std::vector<Ref<GameObject>> Gems;
    Ref<GameObject> bulletFire;
    Ref<GameObject> gunArm;
    Ref<GameObject> firePoint;
    Ref<GameObject> droolPoint;
    std::vector<Ref<GameObject>> firePoints;
    float timeBetweenShots = 0;
    float rangeToShootPlayer = 0;
    Ref<SpriteRenderer> theBody;
    float flashTime = 0;
    bool visible = false;
    Vec2 gunDirection{};
    int expPoints = 0;
    bool isClone = false;

    // The firing range a fire-all mini boss gets back when a pause ends.
    static constexpr float kFireAllRange = 7;
    // A hit makes a mimic flee this much farther for kRunWhenHitSeconds.
    static constexpr float kRunWhenHitRange = 5;
    static constexpr float kRunWhenHitSeconds = 1;
    // Chasing resumes this long into a pause.
    static constexpr float kStopSeconds = 0.5f;
    static constexpr float kOldPositionInterval = 0.2f;
    static constexpr float kCollideAgainDelay = 0.1f;
    // Room for the hand-backs of half a second of pause frames at a high frame rate.
    static constexpr std::size_t kPendingChases = 128;

    static void describe(ClassBuilder<MiniBossController>& b);

    void Start() override;
    void Update() override;
    void OnDisable() override;

    void OldPosition();
    // ---- Damage: the entry points for everything that hurts a mini boss ----
    //
    // The hitting side decides the amount and the critical roll, then calls, in this order:
    //     if (boss->health > 0) {
    //         boss->DamageEnemy(amount);
    //         crit ? boss->DamagePop2(amount) : boss->DamagePop(amount);
    //     }
    // DamageEnemy(damage): ignored while invincible. Otherwise flashes red for `flashTime` (a hit
    //   of 0 too), subtracts without a clamp and spawns `bloodEffect`. The hit that takes health
    //   from above 0 to 0 or below runs the death exactly once: experience and its label, the
    //   object destroyed, coins and gems, remains, the player moved off a centred exit and the
    //   exit switched on. Later hits in the same step subtract but reward nothing.
    // DamagePop(number) / DamagePop2(number): a floating number from `PlayerController.damageUI`;
    //   0 shows nothing.
    void DamageEnemy(int damage);
    void DamagePop(int number);
    void DamagePop2(int number);
    void ResetColor();
    void DestroyEnemy();
    Routine RunWhenHit();
    void MakeInvincible(float length);
    Routine stopForSec();
    void collideAgain();

    // Run-time state, for tests and the state dump.
    float currentMoveSpeed() const { return activeMoveSpeed; }
    float wanderTimeLeft() const { return wanderCounter; }
    float pauseTimeLeft() const { return pauseCounter; }
    float dashCooldownLeft() const { return dashCoolCounter; }
    Vec3 currentMoveDirection() const { return moveDirection; }
    bool deathRan() const { return dead_; }

  private:
    void aim(GameObject* player);
    void move(GameObject* player, float dt);
    void wander(Vec3 self, Vec3 playerAt, float dt);
    void startDash(Vec3 self, Vec3 playerAt);
    void dashCountdown(float dt);
    void fire();
    void invincibility(float dt);
    void die();

    float activeMoveSpeed = 0;
    Vec3 moveDirection{};
    float wanderCounter = 0;
    float pauseCounter = 0;
    Vec3 wanderDirection{};
    float dashCoolCounter = 0;
    float shotCounter = 0;
    Color originColor{};
    float facing_ = 1;                  // x scale of the body: 1 facing right, -1 facing left
    bool dead_ = false;                 // the death has run once
    std::vector<double> chaseAgainAt_;  // when pause frames hand the chase back, oldest first
};

}  // namespace md
