/*
 * Runs an ally frame by frame: Update takes over the targets that have come due, lets the
 * companion leave where the scene demands it, picks and aims at a target, then moves it and counts
 * its jump down. Movement is a cycle of chase, walk and pause held in shouldChasePlayer,
 * wanderCounter and pauseCounter, and shots are fired only from the pause, so a companion that
 * does not wander does not shoot. Targeting writes nearestEnemy, while movement and shooting read
 * it. The layer pairs a jump ignores are shared by all companions through one counter, so a hold
 * needs exactly one matching release.
 */
#include "allies/CompanionController.h"

#include <cmath>
#include <cstddef>
#include <iterator>
#include <string>
#include <vector>

#include "bosses/MiniBossController.h"
#include "enemies/EnemyController.h"
#include "enemies/LineOfSight.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "player/PlayerController.h"
#include "player/PlayerHealth.h"
#include "run/GameRules.h"
#include "run/LevelManager.h"

namespace md {

Ref<CompanionController> CompanionController::instance;

namespace {

// Directions shorter than this count as standing still, which keeps move from dividing by a length
// of zero.
constexpr float kNormalizeMin = 1e-5f;
// 180 divided by pi: atan2 gives radians, the transforms are turned in degrees.
constexpr float kRadToDeg = 57.29578f;

// The jump's pairs as they stood before the first companion in the air took them over.
int gJumpsInAir = 0;
// One entry per jump layer, true where the pair collided before the jump. It holds meaningful
// values only while gJumpsInAir is above zero.
bool gPairCollided[std::size(rules::kCompanionJumpLayers)] = {};

GameObject* playerObject() {
    PlayerController* p = PlayerController::instance.get();
    return p ? p->gameObject() : nullptr;
}

float dist(Vec3 a, Vec3 b) {
    return (a - b).magnitude();
}

// Takes one share of the ignored pairs. With two companions, the first takes the count from 0 to 1
// and saves the pairs, the second takes it to 2 and saves nothing; the first landing leaves 1 and
// changes nothing, the second leaves 0 and restores them.
void holdJumpLayers() {
    // Saving on a later jump would record the pairs as already ignored, and the last landing would
    // then leave them ignored.
    if (gJumpsInAir++ == 0)
        for (std::size_t i = 0; i < std::size(rules::kCompanionJumpLayers); ++i)
            gPairCollided[i] = !Physics2D::GetIgnoreLayerCollision(rules::kCompanionLayer,
                                                                   rules::kCompanionJumpLayers[i]);
    for (int layer : rules::kCompanionJumpLayers)
        Physics2D::IgnoreLayerCollision(rules::kCompanionLayer, layer, true);
}

void releaseJumpLayers() {
    // The zero test comes first so that a release after resetJumpLayers neither takes the count
    // below zero nor writes back stale pairs.
    if (gJumpsInAir == 0 || --gJumpsInAir > 0) return;
    // What was saved is whether a pair collided, while the call wants whether to ignore it, hence
    // the negation. A pair that was ignored before the jump stays ignored.
    for (std::size_t i = 0; i < std::size(rules::kCompanionJumpLayers); ++i)
        Physics2D::IgnoreLayerCollision(rules::kCompanionLayer, rules::kCompanionJumpLayers[i],
                                        !gPairCollided[i]);
}

}  // namespace

// The strings given to Invoke and InvokeRepeating in this class ("OldPosition", "collideAgain",
// "ResetColor") are op names from this list, so a rename has to be made in both places.
void CompanionController::describe(ClassBuilder<CompanionController>& b) {
    b.field("theRB", &CompanionController::theRB)
        .field("moveSpeed", &CompanionController::moveSpeed)
        .field("activeMoveSpeed", &CompanionController::activeMoveSpeed)
        .field("dashSpeed", &CompanionController::dashSpeed)
        .field("dashLength", &CompanionController::dashLength)
        .field("dashCooldown", &CompanionController::dashCooldown)
        .field("dashInvinc", &CompanionController::dashInvinc)
        .field("skillCooldown", &CompanionController::skillCooldown)
        .field("skillLength", &CompanionController::skillLength)
        .field("critPoint", &CompanionController::critPoint)
        .field("muzzlePoint", &CompanionController::muzzlePoint)
        .field("muzzlePoint2", &CompanionController::muzzlePoint2)
        .field("effectPoint", &CompanionController::effectPoint)
        .field("critEffect", &CompanionController::critEffect)
        .field("muzzleFlash", &CompanionController::muzzleFlash)
        .field("LOS", &CompanionController::LOS)
        .field("shouldWander", &CompanionController::shouldWander)
        .field("shouldJump", &CompanionController::shouldJump)
        .field("shouldRunAway", &CompanionController::shouldRunAway)
        .field("shouldChasePlayer", &CompanionController::shouldChasePlayer)
        .field("shouldShoot", &CompanionController::shouldShoot)
        .field("unlimitedMove", &CompanionController::unlimitedMove)
        .field("isFireAll", &CompanionController::isFireAll)
        .field("isSlime", &CompanionController::isSlime)
        .field("hasGun", &CompanionController::hasGun)
        .field("turnFirepoint", &CompanionController::turnFirepoint)
        .field("isCloseCombat", &CompanionController::isCloseCombat)
        .field("noGunMoving", &CompanionController::noGunMoving)
        .field("rangeToChasePlayer", &CompanionController::rangeToChasePlayer)
        .field("moveDirection", &CompanionController::moveDirection)
        .field("playerGapRange", &CompanionController::playerGapRange)
        .field("wanderLength", &CompanionController::wanderLength)
        .field("pauseLength", &CompanionController::pauseLength)
        .field("wanderCounter", &CompanionController::wanderCounter)
        .field("pauseCounter", &CompanionController::pauseCounter)
        .field("wanderDirection", &CompanionController::wanderDirection)
        .field("oldPos", &CompanionController::oldPos)
        .field("dashCounter", &CompanionController::dashCounter)
        .field("skillCounter", &CompanionController::skillCounter)
        .field("dashCoolCounter", &CompanionController::dashCoolCounter)
        .field("skillCoolCounter", &CompanionController::skillCoolCounter)
        .field("invincCount", &CompanionController::invincCount)
        .field("anim", &CompanionController::anim)
        .field("health", &CompanionController::health)
        .field("skillChance", &CompanionController::skillChance)
        .field("deathSplatters", &CompanionController::deathSplatters)
        .field("bloodEffect", &CompanionController::bloodEffect)
        .field("bulletFire", &CompanionController::bulletFire)
        .field("specialAtk", &CompanionController::specialAtk)
        .field("gunEffect", &CompanionController::gunEffect)
        .field("gunArm", &CompanionController::gunArm)
        .field("gunArmSub", &CompanionController::gunArmSub)
        .field("skillPoint", &CompanionController::skillPoint)
        .field("firePoint", &CompanionController::firePoint)
        .field("firePoint2", &CompanionController::firePoint2)
        .field("droolPoint", &CompanionController::droolPoint)
        .field("firePoints", &CompanionController::firePoints)
        .field("timeBetweenShots", &CompanionController::timeBetweenShots)
        .field("shotCounter", &CompanionController::shotCounter)
        .field("rangeToShootEnemy", &CompanionController::rangeToShootEnemy)
        .field("nearestEnemy", &CompanionController::nearestEnemy)
        .field("bosses", &CompanionController::bosses)
        .field("enemies", &CompanionController::enemies)
        .field("enemy", &CompanionController::enemy)
        .field("boss", &CompanionController::boss)
        .field("theBody", &CompanionController::theBody)
        .field("detectCircle", &CompanionController::detectCircle)
        .field("flashTime", &CompanionController::flashTime)
        .field("originColor", &CompanionController::originColor)
        .field("visible", &CompanionController::visible)
        .field("isMerc", &CompanionController::isMerc)
        .field("isDual", &CompanionController::isDual)
        .field("isUnit", &CompanionController::isUnit)
        .field("isSkill", &CompanionController::isSkill)
        .field("isCollide", &CompanionController::isCollide)
        .field("gunDirection", &CompanionController::gunDirection)
        .field("playerSummon", &CompanionController::playerSummon)
        .field("isUnique", &CompanionController::isUnique)
        .op("DamageCompanion", &CompanionController::DamageCompanion)
        .op("MakeInvincible", &CompanionController::MakeInvincible)
        .op("DestroyEnemy", &CompanionController::DestroyEnemy)
        .op("SkillAtk", &CompanionController::SkillAtk)
        .op("SkillAnim", &CompanionController::SkillAnim)
        .op("ResetTarget", &CompanionController::ResetTarget)
        .op("stopForSec", &CompanionController::stopForSec)
        .op("collideAgain", &CompanionController::collideAgain)
        .op("OldPosition", &CompanionController::OldPosition)
        .op("ResetColor", &CompanionController::ResetColor);
}

// Only the count is cleared; the layer pairs stay as they are at that moment. A companion that
// still holds a share then finds the count at zero and its release does nothing.
void CompanionController::resetJumpLayers() {
    gJumpsInAir = 0;
}

int CompanionController::jumpsInAir() {
    return gJumpsInAir;
}

// ---- creation and start ----

void CompanionController::Awake() {
    instance = this;
    if (!isUnit) DontDestroyOnLoad(gameObject());
    // Allies pass through the player and one another, and the player's shots (theirs too) fly
    // through them.
    for (int layer : rules::kCompanionPassLayers)
        Physics2D::IgnoreLayerCollision(rules::kCompanionLayer, layer, true);
    // Goes through the 32 physics layers and sets each pair outright, both ways: the sense layer
    // meets the layers listed in kCompanionSensedLayers and ignores the rest, whatever was set
    // before.
    for (int layer = 0; layer < 32; ++layer) {
        bool sensed = false;
        for (int s : rules::kCompanionSensedLayers) sensed = sensed || s == layer;
        Physics2D::IgnoreLayerCollision(rules::kCompanionSenseLayer, layer, !sensed);
    }
}

void CompanionController::Start() {
    instance = this;
    // Taken before any hit can be shown, since ResetColor paints the body back to this after the
    // red flash.
    if (SpriteRenderer* body = theBody.get()) originColor = body->color;
    // A wanderer starts with a pause. With both counters at zero neither half of wander would run,
    // and it is the end of a pause that starts a walk. A pauseLength of 2 gives between 1.5 and
    // 2.5 seconds.
    if (shouldWander) pauseCounter = Random::Range(pauseLength * 0.75f, pauseLength * 1.25f);
    InvokeRepeating("OldPosition", kOldPositionInterval, kOldPositionInterval);
    activeMoveSpeed = moveSpeed;
    // TargetEnemy and stopForSec refuse entries beyond kPending, so with this room set aside the
    // two lists do not reallocate during play.
    targetAt_.reserve(kPending);
    chaseAgainAt_.reserve(kPending);
}

// Like routines, the pending hand-overs end with the object's activity.
void CompanionController::OnDisable() {
    targetAt_.clear();
    chaseAgainAt_.clear();
}

// A companion that goes in the middle of a jump (killed, or left behind by a scene) never lands:
// its share of the jump's layer pairs is given back here.
void CompanionController::OnDestroy() {
    // The flag is still set between the end of a jump and its delayed collideAgain too, so that
    // case is covered as well. Without the release the count would stay above zero and the pairs
    // ignored for the companions that remain.
    if (holdsJumpLayers_) {
        holdsJumpLayers_ = false;
        releaseJumpLayers();
    }
}

void CompanionController::OldPosition() {
    // startJump compares the current x with this sample to tell which way the companion has been
    // going.
    oldPos = transform().position().x;
}

// ---- targets ----

void CompanionController::OnTriggerEnter2D(Collider2D* other) {
    if (!other) return;
    GameObject* o = other->gameObject();
    if (o->CompareTag("Enemy")) {
        const EnemyController* e = o->GetComponent<EnemyController>();
        const MiniBossController* m = o->GetComponent<MiniBossController>();
        // The health test keeps a dying enemy from being picked up again when ResetTarget restarts
        // the circle around its body.
        if ((e && e->health > 0) || (m && m->health > 0)) enemy = o;
    }
    if (o->CompareTag("Boss")) boss = o;
}

void CompanionController::ResetTarget() {
    if (GameObject* circle = detectCircle.get())
        if (Animator* a = circle->GetComponent<Animator>()) a->SetTrigger("reset");
}

// Clears the three places where a target can be remembered. Leaving out the queue would let a
// hand-over made up to 0.3 s earlier put the same target back into nearestEnemy.
void CompanionController::forget(GameObject* target) {
    if (enemy.get() == target) enemy = {};
    if (nearestEnemy.get() == target) nearestEnemy = {};
    std::erase_if(targetAt_, [target](const Pending& p) { return p.target.get() == target; });
}

void CompanionController::TargetEnemy(GameObject* target) {
    // The delay is the same for each entry, so appending keeps the list in order of time.
    // mercenaryTargeting may add two entries a frame, about 36 waiting at 60 frames a second; once
    // the list is full, new requests are dropped and those already queued still come due.
    if (targetAt_.size() < kPending) targetAt_.push_back({Time::time() + kTargetDelay, target});
}

// Works through both queues from the front and stops at the first entry that is not due yet, which
// relies on their being oldest first.
void CompanionController::takePendingTargets() {
    std::size_t due = 0;
    while (due < targetAt_.size() && targetAt_[due].at <= Time::time()) {
        // When several have come due in one frame, the newest of them wins.
        nearestEnemy = targetAt_[due].target;
        ++due;
    }
    if (due > 0) targetAt_.erase(targetAt_.begin(), targetAt_.begin() + std::ptrdiff_t(due));
    due = 0;
    while (due < chaseAgainAt_.size() && chaseAgainAt_[due] <= Time::time()) ++due;
    // Several hand-backs due together count as one, since they set the same flag.
    if (due > 0) {
        shouldChasePlayer = true;
        chaseAgainAt_.erase(chaseAgainAt_.begin(), chaseAgainAt_.begin() + std::ptrdiff_t(due));
    }
}

// The comparison is strict: a target exactly at the range is outside, and a range of 0 excludes
// everything. A null target is never in range, so callers can pass an empty reference's pointer.
bool CompanionController::inRange(const GameObject* target, float range) const {
    return target && dist(transform().position(), target->transform().position()) < range;
}

bool CompanionController::canSee() const {
    const GameObject* los = LOS.get();
    const LineOfSight* sight = los ? los->GetComponent<LineOfSight>() : nullptr;
    // Without an LOS object, or without a LineOfSight on it, the view counts as clear, so such a
    // companion can still shoot.
    return !sight || sight->canSee;
}

// ---- frame update ----

void CompanionController::Update() {
    const float dt = Time::deltaTime();
    // Has to come before the targeting below: forget and the choice of a nearer boss then have the
    // last word on nearestEnemy before move reads it.
    takePendingTargets();

    lifetime();
    if (dead_) return;

    PlayerHealth* health_ = PlayerHealth::instance.get();
    shouldShoot = health_ && health_->currentHealth > 0;

    // The exact comparison fits the scales that aimAt and facePlayer write, -1 and 1; any other x
    // scale is taken as facing right.
    if (turnFirepoint)
        if (GameObject* sub = gunArmSub.get())
            sub->transform().setLocalScale(transform().localScale().x == -1 ? Vec3{-1, 1, 1}
                                                                            : Vec3{1, 1, 1});

    meleeSpeedRule();

    GameObject* player = playerObject();
    // Runs before move on purpose: it shows the gun arm each frame, and a walk or chase with
    // noGunMoving then hides it again in the same frame.
    if (hasGun && isMerc) mercenaryTargeting(player);

    if (isSkill) {
        // The use of the skill and its cooldown run one after the other. With skillLength 2 and
        // skillCooldown 5, the next skill can start about 7 seconds after the last one, and then
        // only in a pause.
        if (skillCounter > 0) {
            skillCounter -= dt;
            if (skillCounter <= 0) skillCoolCounter = skillCooldown;
        }
        if (skillCoolCounter > 0) skillCoolCounter -= dt;
    }

    SpriteRenderer* body = theBody.get();
    visible = body && body->isVisible();

    if (player && player->activeInHierarchy()) {
        move(player, dt);
    } else {
        // Without an active player the whole chase, walk and pause cycle stands still, shots
        // included. The velocity has to be zeroed here because move, which otherwise sets it, is
        // not called.
        moveDirection = {};
        if (Rigidbody2D* rb = theRB.get()) rb->setVelocity({0, 0});
    }
    // Kept outside the branch above so that a jump also ends, and gives its layers back, when the
    // player is gone or inactive.
    if (shouldJump) jumpCountdown(dt);

    if (Animator* a = anim.get())
        a->SetBool("isMoving", moveDirection.sqrMagnitude() > 0 && moveSpeed > 0);
    if (invincCount > 0) invincCount -= dt;
}

// No ally stays in the camp or on the title; in a boss arena only what the player summoned does.
void CompanionController::lifetime() {
    const std::string& scene = SceneManager::activeSceneName();
    bool leave = rules::isCamp(scene) || rules::isTitle(scene);
    if (!playerSummon)
        if (const LevelManager* level = LevelManager::instance.get())
            leave = leave || level->isBoss || level->isWideBoss || level->isTallBoss;
    if (!leave) return;
    // Update returns on this flag right after lifetime, and DamageCompanion ignores hits once it
    // is set, so a companion on its way out neither moves nor dies a second time.
    dead_ = true;
    md::Destroy(gameObject());
}

// A melee unit without a gun that stands still keeps looking afresh; one with a gun holds its
// ground while its target is out of reach and steps in at a fixed pace once it is near.
void CompanionController::meleeSpeedRule() {
    if (!isCollide) return;
    if (!hasGun) {
        if (activeMoveSpeed == 0) ResetTarget();
        return;
    }
    if (isUnique) return;
    GameObject* target = nearestEnemy.get();
    if (!target) return;
    if (inRange(target, kMeleeReach)) {
        // The fixed speed is given only to a unit that had stopped. One that starts at speed 5
        // keeps 5 while its target is nearer than 2, drops to 0 when the target is farther, and
        // gets 3 once it is near again.
        if (activeMoveSpeed == 0) moveSpeed = activeMoveSpeed = kMeleeSpeed;
    } else {
        // moveSpeed is zeroed along with the active speed because the walking animation tests it
        // and the end of a jump copies it back into activeMoveSpeed.
        moveSpeed = activeMoveSpeed = 0;
    }
}

// Settles the target for this frame from the last enemy and the last boss sensed: a dying enemy is
// dropped, one in range is aimed at, and a nearer boss takes precedence. Only afterwards does it
// decide whether to look towards the player instead.
void CompanionController::mercenaryTargeting(GameObject* player) {
    showGunArm(true);
    GameObject* e = enemy.get();
    if (e) {
        const EnemyController* ec = e->GetComponent<EnemyController>();
        if (ec && ec->health < 1) {
            // A dying target is let go at once, with the hand-overs still on their way to it,
            // so that no shot goes to the corpse while its death plays out.
            forget(e);
            e = nullptr;
            ResetTarget();
        } else if (!inRange(e, rangeToShootEnemy)) {
            ResetTarget();
        }
    }
    if (e) {
        // Queued even when the enemy is out of range, so nearestEnemy may name a distant target;
        // aiming, shooting and the skill test the range again for themselves.
        TargetEnemy(e);
        if (inRange(e, rangeToShootEnemy)) {
            if (isCloseCombat)
                nearestEnemy = e;
            else
                TargetEnemy(e);
            aimAt(e);
        }
    }
    GameObject* b = boss.get();
    // The boss is taken when there is no enemy or when it is strictly nearer. It is written
    // straight to nearestEnemy, without the delay, and replaces what takePendingTargets set
    // earlier in the frame.
    if (b && (!e || dist(transform().position(), b->transform().position()) <
                        dist(transform().position(), e->transform().position()))) {
        nearestEnemy = b;
        if (inRange(b, rangeToShootEnemy)) aimAt(b);
    }
    // Read again because the lines above may have changed it. A target out of range, or none known
    // at all, turns the companion back to the player and undoes any turn made above.
    GameObject* target = nearestEnemy.get();
    if ((target && !inRange(target, rangeToShootEnemy)) || (!enemy.get() && !b))
        if (player) facePlayer(player);
}

// The art faces right; a target on the left mirrors the body and flips the arm, so the gun is
// held the right way up whichever side it points to.
void CompanionController::aimAt(GameObject* target) {
    const Vec3 self = transform().position();
    const Vec3 t = target->transform().position();
    // Straight above or below there is no side to choose, so the last facing and arm angle stay as
    // they were.
    if (t.x == self.x) return;
    // The angle runs counterclockwise from the right: a target 3 to the left and 3 up gives 135
    // degrees.
    const float angle = std::atan2(t.y - self.y, t.x - self.x) * kRadToDeg;
    gunDirection = (t - self).xy();
    GameObject* arm = gunArm.get();
    if (t.x < self.x) {
        transform().setLocalScale({-1, 1, 1});
        if (arm) arm->transform().setLocalScale({-1, -1, 1});
    } else {
        transform().setLocalScale({1, 1, 1});
        if (arm) arm->transform().setLocalScale({1, 1, 1});
    }
    if (arm) arm->transform().setRotation(angle);
    if (GameObject* muzzle = muzzlePoint.get()) muzzle->transform().setLocalRotation(180);
}

void CompanionController::facePlayer(GameObject* player) {
    // A player at exactly the same x counts as being on the left.
    const bool right = player->transform().position().x > transform().position().x;
    transform().setLocalScale({right ? 1.f : -1.f, 1, 1});
    if (GameObject* arm = gunArm.get()) {
        arm->transform().setLocalRotation(0);
        arm->transform().setLocalScale({1, 1, 1});
    }
}

void CompanionController::showGunArm(bool shown) {
    if (GameObject* arm = gunArm.get()) arm->SetActive(shown);
}

// ---- movement ----

void CompanionController::move(GameObject* player, float dt) {
    const Vec3 self = transform().position();
    const Vec3 p = player->transform().position();
    const float toPlayer = dist(self, p);
    // Starts from zero each frame, so a case below that sets no direction leaves the companion
    // standing.
    moveDirection = {};

    // This kind heads straight for the player while within rangeToChasePlayer and does not reach
    // the wander cycle.
    if (unlimitedMove) {
        if (shouldChasePlayer && toPlayer < rangeToChasePlayer) moveDirection = p - self;
    } else if (shouldChasePlayer) {
        if (shouldWander) {
            // Near enough to the player or to an enemy, the chase ends and the next frame goes on
            // with wander. It is stopForSec, called from pause, that later sets shouldChasePlayer
            // again.
            if (inRange(nearestEnemy.get(), kSettleNearEnemy) || toPlayer < playerGapRange) {
                shouldChasePlayer = false;
                shouldWander = true;
                moveDirection = {};
                if (noGunMoving) showGunArm(true);
            } else {
                moveDirection = p - self;
                if (noGunMoving) showGunArm(false);
            }
        } else if (visible && toPlayer < rangeToChasePlayer) {
            moveDirection = p - self;
        }
    } else if (shouldWander) {
        wander(player, dt);
    }

    // Left far behind (stuck behind dirt, or lost in a fight), it catches up at once; a melee
    // unit fights where it stands.
    if (!isCollide && dist(transform().position(), p) > kCatchUpDistance)
        transform().setPosition(p);
    // Comes after the catch-up and reads the position afresh, since the companion may just have
    // been moved. It overrides whatever direction was chosen above, and storing it in
    // wanderDirection makes a walk carry on away from the enemy once it is out of this distance.
    if (GameObject* target = nearestEnemy.get(); target && inRange(target, kBackOffDistance)) {
        const Vec3 away = transform().position() - target->transform().position();
        wanderDirection = away;
        moveDirection = away;
    }

    const float len = moveDirection.magnitude();
    // The directions above are plain differences, as long as the distance itself; without this
    // step a companion would go faster the farther it had to go. An offset of (6, 8) has length 10
    // and becomes (0.6, 0.8), which at speed 5 is a velocity of (3, 4).
    moveDirection = len > kNormalizeMin ? moveDirection * (1.f / len) : Vec3{};
    if (Rigidbody2D* rb = theRB.get())
        rb->setVelocity({moveDirection.x * activeMoveSpeed, moveDirection.y * activeMoveSpeed});
}

// Walks while wanderCounter runs, then pauses. On the frame the walk runs out both parts run, so
// the pause begins without a frame in between.
void CompanionController::wander(GameObject* player, float dt) {
    if (wanderCounter > 0) {
        if (noGunMoving) showGunArm(false);
        wanderCounter -= dt;
        moveDirection = wanderDirection;
        if (wanderCounter <= 0)
            pauseCounter = Random::Range(pauseLength * 0.75f, pauseLength * 1.25f);
        if (shouldJump) startJump(player);
    }
    if (wanderCounter <= 0 && pauseCounter > 0) pause(player, dt);
}

// A jump overlays a walk: it keeps the walk's way at jump speed, makes the companion untouchable
// for a moment and takes it over enemies, their shots and the gaps between.
void CompanionController::startJump(GameObject* player) {
    // Refuses while a jump is under way or cooling down, since wander calls this on each frame of
    // a walk.
    if (dashCoolCounter > 0 || dashCounter > 0) return;
    const float x = transform().position().x;
    const float px = player->transform().position().x;
    // True when the way it has been going leads to the player. At x 5, coming from 4, a player at
    // 9 plays "dash" and a player at 2 plays "dash2".
    const bool towardsPlayer = (px >= x && x >= oldPos) || (px < x && x < oldPos);
    if (Animator* a = anim.get()) a->SetTrigger(towardsPlayer ? "dash" : "dash2");
    activeMoveSpeed = dashSpeed;
    // A jump may begin in the middle of a walk and still lasts a full wanderLength, so it can
    // outlast that walk.
    dashCounter = wanderLength;
    invincCount = dashInvinc;
    // The flag limits a companion to one share of the count, even if a jump starts while the share
    // of the last one has not been given back.
    if (!holdsJumpLayers_) {
        holdsJumpLayers_ = true;
        holdJumpLayers();
    }
}

// Counted on every frame, not only while walking: the pause may hand over to the chase before
// the jump is over, and a jump counted only on walks would then keep the companion at jump speed
// and above the jump's layers for good.
void CompanionController::jumpCountdown(float dt) {
    if (dashCounter > 0) {
        dashCounter -= dt;
        if (dashCounter <= 0) {
            // The layers come back 0.1 s after the speed does, so for that moment the companion
            // walks at normal speed but still passes through them.
            Invoke("collideAgain", kCollideAgainDelay);
            activeMoveSpeed = moveSpeed;
            dashCoolCounter = dashCooldown;
        }
    }
    if (dashCoolCounter > 0) dashCoolCounter -= dt;
}

void CompanionController::collideAgain() {
    // The share may already have been given back; releasing it twice would take away that of
    // another companion still in the air.
    if (!holdsJumpLayers_) return;
    holdsJumpLayers_ = false;
    releaseJumpLayers();
}

void CompanionController::pause(GameObject* player, float dt) {
    GameObject* target = nearestEnemy.get();
    // Being free for the skill takes both counters at zero: the first while it is in use, the
    // second while it cools down.
    if (isSkill && inRange(target, rangeToShootEnemy) && canSee() && skillCounter <= 0 &&
        skillCoolCounter <= 0) {
        // Set before SkillAnim rolls the chance, so a failed roll also has to wait out the length
        // and the cooldown before the next try.
        skillCounter = skillLength;
        SkillAnim();
    }
    if (noGunMoving) showGunArm(true);
    if (target && visible && shouldShoot && inRange(target, rangeToShootEnemy) && canSee()) {
        // Counts down only while a target can be shot at and keeps its value between pauses, so
        // the time left is carried over to the next chance to shoot.
        shotCounter -= dt;
        if (shotCounter <= 0) {
            shotCounter = timeBetweenShots;
            fire();
        }
    }
    // Asked on each frame of the pause spent too far from the player; the pause itself goes on
    // until the chase is handed back.
    if (dist(transform().position(), player->transform().position()) >= playerGapRange) {
        stopForSec();
        wanderCounter = 0;
    }
    pauseCounter -= dt;
    // A fire-all companion lets its volley go on the first frame of a pause only.
    if (isFireAll) rangeToShootEnemy = 0;
    if (pauseCounter <= 0) {
        // The range is also what mercenaryTargeting measures by, so giving it back here lets the
        // companion aim again during the walk.
        if (isFireAll) rangeToShootEnemy = kFireAllRange;
        wanderCounter = wanderLength;
        // The length of this vector does not matter, as move scales it to one before applying the
        // speed.
        wanderDirection = {Random::Range(-1.f, 1.f), Random::Range(-1.f, 1.f), 0};
    }
}

void CompanionController::stopForSec() {
    if (chaseAgainAt_.size() < kPending) chaseAgainAt_.push_back(Time::time() + kStopSeconds);
}

// The shot and the flash are independent: a missing prefab or point leaves out its own part and
// the other still appears.
void CompanionController::fire() {
    auto shoot = [this](GameObject* fp, GameObject* muzzle) {
        if (GameObject* shot = bulletFire.get(); shot && fp)
            Instantiate(shot, fp->transform().position(), fp->transform().rotation());
        if (GameObject* flash = muzzleFlash.get(); flash && muzzle)
            Instantiate(flash, muzzle->transform().position(), muzzle->transform().rotation());
    };
    shoot(firePoint.get(), muzzlePoint.get());
    if (isDual) shoot(firePoint2.get(), muzzlePoint2.get());
    if (GameObject* fx = gunEffect.get())
        if (GameObject* at = effectPoint.get()) Instantiate(fx, at->transform().position(), 0);
}

// ---- skill ----

void CompanionController::SkillAnim() {
    if (Random::Range(0, 10) <= skillChance)
        if (Animator* a = anim.get()) a->SetTrigger("Skill");
}

void CompanionController::SkillAtk() {
    GameObject* attack = specialAtk.get();
    GameObject* at = skillPoint.get();
    // Without a skill point the attack appears at the companion's own position.
    if (attack) Instantiate(attack, (at ? at : gameObject())->transform().position(), 0);
}

// ---- damage ----

void CompanionController::OnCollisionEnter2D(const Collision2D& collision) {
    if (isCollide && collision.gameObject && collision.gameObject->CompareTag("Enemy"))
        DamageCompanion();
}

void CompanionController::OnCollisionStay2D(const Collision2D& collision) {
    // Contact that lasts keeps hitting, at the pace the invincibility allows. A unit with 3 health
    // held against an enemy is hit at about 0, 1 and 2 seconds and dies on the third hit.
    if (isCollide && collision.gameObject && collision.gameObject->CompareTag("Enemy"))
        DamageCompanion();
}

void CompanionController::DamageCompanion() {
    if (invincCount > 0 || dead_) return;
    invincCount = kHitInvincibility;
    // -1 stands for no remains, so that no index is drawn from an empty list.
    const int splatter = deathSplatters.empty() ? -1 : Random::Range(0, int(deathSplatters.size()));
    if (SpriteRenderer* body = theBody.get()) body->color = Color::red();
    Invoke("ResetColor", flashTime);
    health -= 1;
    if (GameObject* blood = bloodEffect.get())
        Instantiate(blood, transform().position(), transform().rotation());
    if (health > 0) return;
    dead_ = true;
    md::Destroy(gameObject());
    // The remains take over the companion's scale, so they lie facing the way it faced.
    if (splatter >= 0)
        if (GameObject* remains = deathSplatters[std::size_t(splatter)].get())
            if (GameObject* copy =
                    Instantiate(remains, transform().position(), transform().rotation()))
                copy->transform().setLocalScale(transform().localScale());
}

void CompanionController::MakeInvincible(float length) {
    // Replaces the time left instead of adding to it, so a short length can also cut a longer one
    // down.
    invincCount = length;
}

void CompanionController::ResetColor() {
    if (SpriteRenderer* body = theBody.get()) body->color = originColor;
}

// Skips health and invincibility altogether, unlike DamageCompanion: the companion goes whatever
// its state.
void CompanionController::DestroyEnemy() {
    const Vec3 at = transform().position();
    dead_ = true;
    md::Destroy(gameObject());
    if (deathSplatters.empty()) return;
    GameObject* remains =
        deathSplatters[std::size_t(Random::Range(0, int(deathSplatters.size())))].get();
    // The draw of 0 to 3 gives a turn of 0, 90, 180 or 270 degrees.
    if (remains) Instantiate(remains, at, float(Random::Range(0, 4) * 90));
}

MD_REGISTER_COMPONENT(CompanionController)

}  // namespace md
