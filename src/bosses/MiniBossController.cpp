#include "bosses/MiniBossController.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

#include "enemies/EnemyController.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "player/PlayerController.h"
#include "progression/ExpManager.h"
#include "run/GameRules.h"
#include "ui/GameSettings.h"
#include "world/LevelExit.h"

namespace md {

Ref<MiniBossController> MiniBossController::instance;

namespace {

constexpr float kDropScatter = 0.5f;
// A direction shorter than this counts as standing still.
constexpr float kStillSq = 9.9999994e-11f;
constexpr float kNormalizeMin = 1e-5f;

GameObject* playerObject() {
    PlayerController* p = PlayerController::instance.get();
    return p ? p->gameObject() : nullptr;
}

float dist(Vec3 a, Vec3 b) {
    return (a - b).magnitude();
}

// Health has no clamp, but a subtraction must not wrap round the integer's range.
int subtractHealth(int health, int damage) {
    const std::int64_t v = std::int64_t(health) - damage;
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return int(v);
}

void ignoreWithMiniBoss(const int (&layers)[4], bool ignore) {
    for (int layer : layers) Physics2D::IgnoreLayerCollision(rules::kMiniBossLayer, layer, ignore);
}

}  // namespace

void MiniBossController::describe(ClassBuilder<MiniBossController>& b) {
    b.field("theRB", &MiniBossController::theRB)
        .field("moveSpeed", &MiniBossController::moveSpeed)
        .field("dashSpeed", &MiniBossController::dashSpeed)
        .field("dashLength", &MiniBossController::dashLength)
        .field("dashCooldown", &MiniBossController::dashCooldown)
        .field("dashInvinc", &MiniBossController::dashInvinc)
        .field("critPoint", &MiniBossController::critPoint)
        .field("muzzlePoint", &MiniBossController::muzzlePoint)
        .field("critEffect", &MiniBossController::critEffect)
        .field("muzzleFlash", &MiniBossController::muzzleFlash)
        .field("Shadow", &MiniBossController::Shadow)
        .field("levelExit", &MiniBossController::levelExit)
        .field("shouldWander", &MiniBossController::shouldWander)
        .field("shouldJump", &MiniBossController::shouldJump)
        .field("shouldRunAway", &MiniBossController::shouldRunAway)
        .field("shouldChasePlayer", &MiniBossController::shouldChasePlayer)
        .field("shouldShoot", &MiniBossController::shouldShoot)
        .field("unlimitedMove", &MiniBossController::unlimitedMove)
        .field("isFireAll", &MiniBossController::isFireAll)
        .field("isSlime", &MiniBossController::isSlime)
        .field("isMimic", &MiniBossController::isMimic)
        .field("hasGun", &MiniBossController::hasGun)
        .field("turnFirepoint", &MiniBossController::turnFirepoint)
        .field("rangeToChasePlayer", &MiniBossController::rangeToChasePlayer)
        .field("runawayRange", &MiniBossController::runawayRange)
        .field("wanderLength", &MiniBossController::wanderLength)
        .field("pauseLength", &MiniBossController::pauseLength)
        .field("oldPos", &MiniBossController::oldPos)
        .field("dashCounter", &MiniBossController::dashCounter)
        .field("invincCount", &MiniBossController::invincCount)
        .field("anim", &MiniBossController::anim)
        .field("health", &MiniBossController::health)
        .field("deathSplatters", &MiniBossController::deathSplatters)
        .field("bloodEffect", &MiniBossController::bloodEffect)
        .field("Coins", &MiniBossController::Coins)
        .field("Gems", &MiniBossController::Gems)
        .field("bulletFire", &MiniBossController::bulletFire)
        .field("gunArm", &MiniBossController::gunArm)
        .field("firePoint", &MiniBossController::firePoint)
        .field("droolPoint", &MiniBossController::droolPoint)
        .field("firePoints", &MiniBossController::firePoints)
        .field("timeBetweenShots", &MiniBossController::timeBetweenShots)
        .field("rangeToShootPlayer", &MiniBossController::rangeToShootPlayer)
        .field("theBody", &MiniBossController::theBody)
        .field("flashTime", &MiniBossController::flashTime)
        .field("visible", &MiniBossController::visible)
        .field("gunDirection", &MiniBossController::gunDirection)
        .field("expPoints", &MiniBossController::expPoints)
        .field("isClone", &MiniBossController::isClone)
        .op("OldPosition", &MiniBossController::OldPosition)
        .op("DamageEnemy", &MiniBossController::DamageEnemy)
        .op("DamagePop", &MiniBossController::DamagePop)
        .op("DamagePop2", &MiniBossController::DamagePop2)
        .op("ResetColor", &MiniBossController::ResetColor)
        .op("DestroyEnemy", &MiniBossController::DestroyEnemy)
        .op("RunWhenHit", &MiniBossController::RunWhenHit)
        .op("MakeInvincible", &MiniBossController::MakeInvincible)
        .op("stopForSec", &MiniBossController::stopForSec)
        .op("collideAgain", &MiniBossController::collideAgain);
}

// ---- start ----

void MiniBossController::Start() {
    instance = this;
    if (SpriteRenderer* body = theBody.get()) originColor = body->color;
    if (shouldWander) pauseCounter = Random::Range(pauseLength * 0.75f, pauseLength * 1.25f);
    InvokeRepeating("OldPosition", kOldPositionInterval, kOldPositionInterval);
    activeMoveSpeed = moveSpeed;
    chaseAgainAt_.reserve(kPendingChases);
}

// Like a routine, a pending hand-back of the chase ends with the object's activity.
void MiniBossController::OnDisable() {
    chaseAgainAt_.clear();
}

void MiniBossController::OldPosition() {
    oldPos = transform().position().x;
}

// ---- frame update ----

void MiniBossController::Update() {
    const float dt = Time::deltaTime();
    GameObject* player = playerObject();

    if (hasGun && player) aim(player);

    SpriteRenderer* body = theBody.get();
    visible = body && body->isVisible();

    if (player && player->activeInHierarchy()) {
        move(player, dt);
    } else if (Rigidbody2D* rb = theRB.get()) {
        rb->setVelocity({0, 0});
    }

    if (shouldJump) dashCountdown(dt);
    std::size_t due = 0;
    while (due < chaseAgainAt_.size() && chaseAgainAt_[due] <= Time::time()) ++due;
    if (due > 0) {
        shouldChasePlayer = true;
        chaseAgainAt_.erase(chaseAgainAt_.begin(), chaseAgainAt_.begin() + std::ptrdiff_t(due));
    }

    const bool moving = moveDirection.sqrMagnitude() >= kStillSq;
    if (Animator* a = anim.get()) a->SetBool("isMoving", moving);
    if (moving && isSlime)
        if (GameObject* trail = bloodEffect.get())
            if (GameObject* drool = droolPoint.get())
                Instantiate(trail, drool->transform().position(), drool->transform().rotation());

    invincibility(dt);
}

// The art faces right: a player on the left mirrors the mini boss, and a turned fire point
// keeps its shots leaving towards the player.
void MiniBossController::aim(GameObject* player) {
    const Vec3 self = transform().position();
    const Vec3 p = player->transform().position();
    gunDirection = (p - self).xy();
    facing_ = p.x > self.x ? 1.f : -1.f;
    transform().setLocalScale({facing_, 1, 1});
    if (turnFirepoint)
        if (GameObject* fp = firePoint.get())
            fp->transform().setLocalRotation(facing_ > 0 ? 0.f : -180.f);
    if (GameObject* arm = gunArm.get()) arm->transform().setUp(gunDirection);
}

void MiniBossController::move(GameObject* player, float dt) {
    const Vec3 self = transform().position();
    const Vec3 p = player->transform().position();
    const float toPlayer = dist(self, p);
    moveDirection = {};

    if (unlimitedMove) {
        if (shouldChasePlayer && toPlayer < rangeToChasePlayer) moveDirection = p - self;
    } else if (shouldChasePlayer) {
        if (shouldWander) {
            // Close in from afar; once near, fall back to the wander cycle, whose pause fires
            // and hands the chase back half a second in.
            if (toPlayer >= rangeToChasePlayer) {
                moveDirection = p - self;
            } else {
                shouldChasePlayer = false;
                moveDirection = {};
            }
        } else if (visible && toPlayer < rangeToChasePlayer) {
            moveDirection = p - self;
        }
    } else if (shouldWander) {
        wander(self, p, dt);
    }

    if (visible && shouldRunAway && toPlayer < runawayRange) {
        moveDirection = self - p;
        if (isMimic) shouldShoot = true;
    } else if (isMimic) {
        shouldShoot = false;
    }

    const float len = moveDirection.magnitude();
    moveDirection = len > kNormalizeMin ? moveDirection * (1.f / len) : Vec3{};
    if (Rigidbody2D* rb = theRB.get())
        rb->setVelocity({moveDirection.x * activeMoveSpeed, moveDirection.y * activeMoveSpeed});
}

void MiniBossController::wander(Vec3 self, Vec3 playerAt, float dt) {
    if (wanderCounter > 0) {
        wanderCounter -= dt;
        moveDirection = wanderDirection;
        if (shouldJump) startDash(self, playerAt);
        if (wanderCounter <= 0)
            pauseCounter = Random::Range(pauseLength * 0.75f, pauseLength * 1.25f);
        return;
    }
    if (pauseCounter <= 0) return;
    if (visible && shouldShoot && dist(self, playerAt) < rangeToShootPlayer) {
        shotCounter -= dt;
        if (shotCounter <= 0) {
            shotCounter = timeBetweenShots;
            fire();
        }
    }
    // Each frame of the pause hands the chase back half a second later. Kept as due times
    // rather than a routine per frame, so that a pause allocates nothing.
    chaseAgainAt_.push_back(Time::time() + kStopSeconds);
    pauseCounter -= dt;
    // A volley is fired on the first frame of a pause only.
    if (isFireAll) rangeToShootPlayer = 0;
    if (pauseCounter <= 0) {
        if (isFireAll) rangeToShootPlayer = kFireAllRange;
        wanderCounter = wanderLength;
        wanderDirection = {Random::Range(-1.f, 1.f), Random::Range(-1.f, 1.f), 0};
    }
}

void MiniBossController::fire() {
    GameObject* fp = firePoint.get();
    if (GameObject* shot = bulletFire.get(); shot && fp)
        Instantiate(shot, fp->transform().position(), fp->transform().rotation());
    GameObject* muzzle = muzzlePoint.get();
    if (GameObject* flash = muzzleFlash.get(); flash && muzzle) {
        // The flash faces the way the mini boss does. The copy is turned, not the template:
        // a template is shared by everything that spawns it.
        GameObject* copy =
            Instantiate(flash, muzzle->transform().position(), muzzle->transform().rotation());
        if (copy && hasGun) copy->transform().setLocalScale({facing_, 1, 1});
    }
}

// A dash starts only during a walk; it lasts as long as a walk and makes the mini boss
// untouchable for a moment. It leaves the way it was heading, told by the side the player is on
// and whether it was going left.
void MiniBossController::startDash(Vec3 self, Vec3 playerAt) {
    if (dashCoolCounter > 0 || dashCounter > 0) return;
    const bool wentLeft = self.x < oldPos;
    const bool playerRight = playerAt.x >= self.x;
    activeMoveSpeed = dashSpeed;
    dashCounter = wanderLength;
    invincCount = dashInvinc;
    ignoreWithMiniBoss(rules::kMiniBossDashLayers, true);
    if (Animator* a = anim.get()) a->SetTrigger(playerRight == wentLeft ? "dash2" : "dash");
}

// The dash and its cooldown count down on every frame, not only while walking: the wander
// cycle hands over to the chase half a second into a pause, and a dash counted only during
// walks would then never end, leaving the mini boss at dash speed and passing through the
// dash's layers for good.
void MiniBossController::dashCountdown(float dt) {
    if (dashCounter > 0) {
        dashCounter -= dt;
        if (dashCounter <= 0) {
            Invoke("collideAgain", kCollideAgainDelay);
            activeMoveSpeed = moveSpeed;
            dashCoolCounter = dashCooldown;
        }
    }
    if (dashCoolCounter > 0) dashCoolCounter -= dt;
}

// While invincible the mini boss neither meets layer 7 nor the attacks of layer 15. The body
// turns back to white on the frame the invincibility runs out, not on every frame after it,
// which would wipe out the red flash of the next hit before it was ever drawn.
void MiniBossController::invincibility(float dt) {
    if (invincCount <= 0) return;
    for (int layer : rules::kMiniBossInvincibleLayers)
        Physics2D::IgnoreLayerCollision(rules::kMiniBossLayer, layer);
    invincCount -= dt;
    if (invincCount > 0) return;
    if (SpriteRenderer* body = theBody.get()) body->color = Color::white();
    for (int layer : rules::kMiniBossInvincibleLayers)
        Physics2D::IgnoreLayerCollision(rules::kMiniBossLayer, layer, false);
}

void MiniBossController::collideAgain() {
    for (int layer : rules::kMiniBossCollideAgainLayers)
        Physics2D::IgnoreLayerCollision(rules::kMiniBossLayer, layer, false);
}

void MiniBossController::MakeInvincible(float length) {
    invincCount = length;
}

Routine MiniBossController::stopForSec() {
    co_await Wait(kStopSeconds);
    shouldChasePlayer = true;
}

Routine MiniBossController::RunWhenHit() {
    runawayRange += kRunWhenHitRange;
    co_await Wait(kRunWhenHitSeconds);
    runawayRange -= kRunWhenHitRange;
}

// ---- damage ----

void MiniBossController::DamageEnemy(int damage) {
    if (invincCount > 0) return;
    if (isMimic) StartCoroutine(RunWhenHit());
    const int splatter = deathSplatters.empty() ? -1 : Random::Range(0, int(deathSplatters.size()));
    if (SpriteRenderer* body = theBody.get(); body && GameSettings::hitFlash())
        body->color = Color::red();
    Invoke("ResetColor", flashTime);
    const bool wasAlive = health > 0;
    health = subtractHealth(health, damage);
    if (GameObject* blood = bloodEffect.get())
        Instantiate(blood, transform().position(), transform().rotation());
    // Several contacts of one step may hit a mini boss already at 0: only the hit that took it
    // there rewards and opens the exit; a corpse healed and hit again does not die twice either.
    if (health > 0 || !wasAlive || dead_) return;
    dead_ = true;
    die();
    if (splatter >= 0)
        if (GameObject* remains = deathSplatters[size_t(splatter)].get())
            Instantiate(remains, transform().position(), transform().rotation());
    LevelExit::MovePlayerOffCentredExit(levelExit.get());
    SetActive(levelExit, true);
}

void MiniBossController::die() {
    const Vec3 at = transform().position();
    if (expPoints > 0) {
        if (ExpManager* exp = ExpManager::instance.get()) exp->CollectExp(expPoints);
        PlayerController* pc = PlayerController::instance.get();
        if (pc && pc->expText.get()) {
            GameObject* label = Instantiate(pc->expText.get(), at, 0);
            if (Text* t = label ? label->GetComponentInChildren<Text>(true) : nullptr)
                t->text = "+" + std::to_string(ExpManager::ScaledExp(expPoints)) + "xp";
        }
    }
    md::Destroy(gameObject());
    for (const auto* list : {&Coins, &Gems})
        for (const Ref<GameObject>& drop : *list)
            if (GameObject* d = drop.get())
                Instantiate(d, at + Random::insideUnitSphere() * kDropScatter,
                            transform().rotation());
}

void MiniBossController::DamagePop(int number) {
    DamageUI::Pop(transform().position(), number, false);
}

void MiniBossController::DamagePop2(int number) {
    DamageUI::Pop(transform().position(), number, true);
}

void MiniBossController::ResetColor() {
    if (SpriteRenderer* body = theBody.get()) body->color = originColor;
}

// Removal by an animation: the remains only, no rewards and no exit.
void MiniBossController::DestroyEnemy() {
    const Vec3 at = transform().position();
    md::Destroy(gameObject());
    if (deathSplatters.empty()) return;
    GameObject* remains =
        deathSplatters[size_t(Random::Range(0, int(deathSplatters.size())))].get();
    if (remains) Instantiate(remains, at, float(Random::Range(0, 4) * 90));
}

MD_REGISTER_COMPONENT(MiniBossController)

}  // namespace md
