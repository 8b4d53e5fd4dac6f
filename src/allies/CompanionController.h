#pragma once
// A companion or mercenary: an ally that follows the player, wanders and pauses near it, picks up
// the enemies that enter its detection circle, aims its gun arm at them and fires while it
// pauses, may jump about and use a skill, and dies after a few hits. Its flags pick the kind:
// follower, mercenary gunner, melee unit (with or without a gun), jumper, skill user, and one the
// player summoned, which alone stays in boss levels. Every companion leaves in the camp and on
// the title.
#include <cstddef>
#include <vector>

#include "engine/core/GameObject.h"

namespace md {

class Animator;
class Collider2D;
class Rigidbody2D;
class SpriteRenderer;
struct Collision2D;

class CompanionController : public Component {
    MD_COMPONENT(CompanionController, Component)
    // The companion created or started last.
    static Ref<CompanionController> instance;

    Ref<Rigidbody2D> theRB;
    float moveSpeed = 0;
    float activeMoveSpeed = 0;  // moveSpeed, or dashSpeed during a jump
    float dashSpeed = 8;
    float dashLength = 0.5f;  // kept for the templates; a jump lasts `wanderLength`
    float dashCooldown = 1;
    float dashInvinc = 0.5f;
    float skillCooldown = 0;
    float skillLength = 0;
    Ref<GameObject> critPoint;
    Ref<GameObject> muzzlePoint;
    Ref<GameObject> muzzlePoint2;
    Ref<GameObject> effectPoint;
    Ref<GameObject> critEffect;
    Ref<GameObject> muzzleFlash;
    Ref<GameObject> LOS;  // carries the LineOfSight that gates skills and shots
    bool shouldWander = false;
    bool shouldJump = false;
    bool shouldRunAway = false;
    bool shouldChasePlayer = false;
    bool shouldShoot = false;  // rewritten every frame: the player is alive
    bool unlimitedMove = false;
    bool isFireAll = false;
    bool isSlime = false;
    bool hasGun = false;
    bool turnFirepoint = false;
    bool isCloseCombat = false;  // targets at once instead of 0.3 s after detection
    bool noGunMoving = false;    // the gun arm is put away while walking
    float rangeToChasePlayer = 0;
    Vec3 moveDirection{};
    float playerGapRange = 0;  // farther than this from the player, the companion comes back
    float wanderLength = 0;
    float pauseLength = 0;
    float wanderCounter = 0;
    float pauseCounter = 0;
    Vec3 wanderDirection{};
    float oldPos = 0;  // x sampled every 0.2 s
    float dashCounter = 0;
    float skillCounter = 0;
    float dashCoolCounter = 0;
    float skillCoolCounter = 0;
    float invincCount = 0;
    Ref<Animator> anim;
    int health = 3;
    int skillChance = 0;  // out of 10
    std::vector<Ref<GameObject>> deathSplatters;
    Ref<GameObject> bloodEffect;
    Ref<GameObject> bulletFire;
    Ref<GameObject> specialAtk;
    Ref<GameObject> gunEffect;
    Ref<GameObject> gunArm;
    Ref<GameObject> gunArmSub;  // only mirrors with the body
    Ref<GameObject> skillPoint;
    Ref<GameObject> firePoint;
    Ref<GameObject> firePoint2;
    Ref<GameObject> droolPoint;
    std::vector<Ref<GameObject>> firePoints;
    float timeBetweenShots = 0;
    float shotCounter = 0;
    float rangeToShootEnemy = 0;
    Ref<GameObject> nearestEnemy;
    std::vector<Ref<GameObject>> bosses;
    std::vector<Ref<GameObject>> enemies;
    Ref<GameObject> enemy;  // last live enemy that entered the detection circle
    Ref<GameObject> boss;   // last boss that entered it
    Ref<SpriteRenderer> theBody;
    Ref<GameObject> detectCircle;  // its animator's "reset" restarts detection
    float flashTime = 0;
    Color originColor{1, 1, 1, 1};
    bool visible = false;
    bool isMerc = false;
    bool isDual = false;
    bool isUnit = false;  // scene-local unit: not kept across loads, not moved by the level start
    bool isSkill = false;
    bool isCollide = false;  // melee unit: touching enemies hurts it, never brought to the player
    Vec2 gunDirection{};
    bool playerSummon = false;  // summoned by the player: stays in boss levels
    bool isUnique = false;      // a gun-carrying melee unit that keeps its own speed

    // The range a fire-all companion gets back when a pause ends.
    static constexpr float kFireAllRange = 7;
    // A companion left farther than this behind the player is put at the player's side.
    static constexpr float kCatchUpDistance = 15;
    // An enemy this close makes a chasing wanderer settle into its wander cycle.
    static constexpr float kSettleNearEnemy = 5;
    // An enemy this close makes the companion back off.
    static constexpr float kBackOffDistance = 4;
    // A gun-carrying melee unit moves, at kMeleeSpeed, only while its target is nearer than this.
    static constexpr float kMeleeReach = 2;
    static constexpr float kMeleeSpeed = 3;
    static constexpr float kTargetDelay = 0.3f;
    static constexpr float kStopSeconds = 0.5f;
    static constexpr float kOldPositionInterval = 0.2f;
    static constexpr float kCollideAgainDelay = 0.1f;
    static constexpr float kHitInvincibility = 1;
    // Room for the hand-backs of half a second of frames at a high frame rate.
    static constexpr std::size_t kPending = 128;

    static void describe(ClassBuilder<CompanionController>& b);

    // Registers the companion and, unless it is a unit, keeps its object alive across loads.
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnCollisionEnter2D(const Collision2D& collision) override;
    void OnCollisionStay2D(const Collision2D& collision) override;

    // ---- the entry points for everything that hurts a companion ----
    // One hit, whatever the attacker: one point of health and a second of invincibility; hits
    // during the invincibility are ignored. Enemy bullets, contact damage, damage areas and the
    // companion's own melee contacts call it.
    void DamageCompanion();
    void MakeInvincible(float length);
    // Removal by an animation event: the companion goes and leaves remains at a random quarter
    // turn.
    void DestroyEnemy();
    // The skill animation's event: the skill's attack at the skill point.
    void SkillAtk();

    void SkillAnim();
    // Restarts the detection circle, so that whoever is still inside it is found again.
    void ResetTarget();
    // Targets `target` 0.3 s from now (unless the detection is reset before then).
    void TargetEnemy(GameObject* target);
    // Hands the chase back 0.5 s from now.
    void stopForSec();
    void collideAgain();
    void OldPosition();
    void ResetColor();

    // The jump's layer pairs are global: they are ignored while any companion is in the air and
    // come back as they were when the last one lands. Tests reset this between worlds.
    static void resetJumpLayers();
    static int jumpsInAir();

  private:
    void lifetime();
    void meleeSpeedRule();
    void mercenaryTargeting(GameObject* player);
    void aimAt(GameObject* target);
    void facePlayer(GameObject* player);
    void move(GameObject* player, float dt);
    void wander(GameObject* player, float dt);
    void startJump(GameObject* player);
    void jumpCountdown(float dt);
    void pause(GameObject* player, float dt);
    void fire();
    bool canSee() const;
    bool inRange(const GameObject* target, float range) const;
    void showGunArm(bool shown);
    void takePendingTargets();
    // Drops `target` as the known enemy and the target, with the hand-overs still due to it.
    void forget(GameObject* target);

    struct Pending {
        double at;
        Ref<GameObject> target;
    };
    std::vector<Pending> targetAt_;     // TargetEnemy hand-overs, oldest first
    std::vector<double> chaseAgainAt_;  // stopForSec hand-backs of the chase, oldest first
    bool holdsJumpLayers_ = false;      // this companion's jump keeps the layer pairs ignored
    bool dead_ = false;
};

}  // namespace md
