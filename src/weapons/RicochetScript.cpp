/*
 * Moves a shot that bounces off solid contacts at constant speed and deals damage fixed once at
 * its start. A collision first sets the new velocity and counts the bounce, then goes by the
 * target's tag to an enemy, boss, dirt or default branch, which either hits the touched object or,
 * for a splashing shot, everything in a circle around it. Trigger contacts matter for dirt alone
 * and neither bounce nor count. The shot ends when its bounces are used up, when a wall has
 * swallowed it, when it breaks a barrier or when it is too far from the player. From then on
 * `gone_` makes the update and contact hooks return at once.
 */
#include "weapons/RicochetScript.h"

#include <cmath>

#include "bosses/BossController.h"
#include "bosses/MiniBossController.h"
#include "enemies/EnemyController.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "player/CameraController.h"
#include "player/GhostEffect.h"
#include "player/PlayerController.h"
#include "weapons/Gun.h"
#include "weapons/ShotDamage.h"
#include "world/DestructibleTile.h"

namespace md {

// The ricochet whose Start ran last; a newer one simply replaces it.
Ref<RicochetScript> RicochetScript::instance;

namespace {

constexpr float kMaxRange = 20;      // gone this far from the player
constexpr float kInsideWall = 0.5f;  // a wall this close has swallowed the ricochet
// Below this a velocity counts as zero, so it is neither normalized nor used for a heading.
constexpr float kMinSpeed = 0.00001f;

// A boss without a ghost effect is never dodging. Only area hits set off by something other than a
// boss ask this; a direct boss hit and the Boss variant do not.
bool dodging(const BossController& b) {
    const GhostEffect* dash = b.ghostEffect.get();
    return dash && dash->isActive;
}

}  // namespace

// Binds the tunable fields and the one callable operation by name. The working state `gone_` and
// `overlaps_` is left out.
void RicochetScript::describe(ClassBuilder<RicochetScript>& b) {
    b.field("Speed", &RicochetScript::Speed)
        .field("theRB", &RicochetScript::theRB)
        .field("isSplash", &RicochetScript::isSplash)
        .field("isExplode", &RicochetScript::isExplode)
        .field("isExplodePlus", &RicochetScript::isExplodePlus)
        .field("isPenetrate", &RicochetScript::isPenetrate)
        .field("noEffects", &RicochetScript::noEffects)
        .field("isShockwave", &RicochetScript::isShockwave)
        .field("isBomb", &RicochetScript::isBomb)
        .field("isFire", &RicochetScript::isFire)
        .field("isIce", &RicochetScript::isIce)
        .field("triggerOnKill", &RicochetScript::triggerOnKill)
        .field("triggerOnCrit", &RicochetScript::triggerOnCrit)
        .field("IceOnCrit", &RicochetScript::IceOnCrit)
        .field("FireOnCrit", &RicochetScript::FireOnCrit)
        .field("explosiveRadius", &RicochetScript::explosiveRadius)
        .field("impactEffect", &RicochetScript::impactEffect)
        .field("critEffect", &RicochetScript::critEffect)
        .field("impactEnemyEffect", &RicochetScript::impactEnemyEffect)
        .field("impactEnemyEffect2", &RicochetScript::impactEnemyEffect2)
        .field("impactEnemyEffect3", &RicochetScript::impactEnemyEffect3)
        .field("impactDirtEffect", &RicochetScript::impactDirtEffect)
        .field("invisBlock", &RicochetScript::invisBlock)
        .field("onKillEffect", &RicochetScript::onKillEffect)
        .field("onCritEffect", &RicochetScript::onCritEffect)
        .field("gunCritRate", &RicochetScript::gunCritRate)
        .field("critDamage", &RicochetScript::critDamage)
        .field("bulletDamage", &RicochetScript::bulletDamage)
        .field("bulletDamage2", &RicochetScript::bulletDamage2)
        .field("critChance", &RicochetScript::critChance)
        .field("avgDmg", &RicochetScript::avgDmg)
        .field("finalDmg", &RicochetScript::finalDmg)
        .field("revolverCollider", &RicochetScript::revolverCollider)
        .field("whatIsBox", &RicochetScript::whatIsBox)
        .field("counter", &RicochetScript::counter)
        .field("knockbackForce", &RicochetScript::knockbackForce)
        .field("knockbackDuration", &RicochetScript::knockbackDuration)
        .field("stunDuration", &RicochetScript::stunDuration)
        .field("totalHit", &RicochetScript::totalHit)
        .field("Hit", &RicochetScript::Hit)
        .field("currentGunData", &RicochetScript::currentGunData)
        .field("explosive", &RicochetScript::explosive)
        .field("camera", &RicochetScript::camera)
        .op("DestroyBullet", &RicochetScript::DestroyBullet);
}

void RicochetScript::Start() {
    instance = this;
    if (!theRB) theRB = GetComponent<Rigidbody2D>();
    if (Rigidbody2D* rb = theRB.get()) rb->setVelocity(transform().right() * Speed);
    // The helper works on a local copy, so its results must be written back: later rolls and crit
    // amounts read the members, including a `gunCritRate` and `critDamage` that it may have
    // changed.
    shot::Damage d{gunCritRate, critDamage, bulletDamage, 0, 0, 0};
    shot::fix(d);
    gunCritRate = d.gunCritRate;
    critDamage = d.critDamage;
    bulletDamage2 = d.bulletDamage2;
    avgDmg = d.avgDmg;
    finalDmg = d.finalDmg;
    if (PlayerController* p = PlayerController::instance.get()) currentGunData = p->gunInHand();
    if (GameObject* cam = FindWithTag("MainCamera")) camera = cam->GetComponent<CameraController>();
    // A shot fired with the muzzle inside a wall would start inside it and bounce about in there.
    if (Gun* g = Gun::instance.get()) {
        explosive = g->explosive;
        if (g->isAgainstWall) destroyMe();
    }
}

void RicochetScript::Update() {
    if (gone_) return;
    if (Rigidbody2D* rb = theRB.get()) {
        const Vec2 v = rb->velocity();
        // The sprite follows the flight after each bounce: a velocity of (0, 5) gives 90 degrees.
        // A stopped shot keeps its last heading, since atan2(0, 0) would snap it to 0.
        if (v.magnitude() > kMinSpeed) transform().setRotation(std::atan2(v.y, v.x) * kRad2Deg);
    }
    if (PlayerController* p = PlayerController::instance.get())
        if (math::distance(p->transform().position().xy(), transform().position().xy()) > kMaxRange)
            destroyMe();
}

// A direct hit calls this once and uses the result for all it touches, whereas an area hit calls
// it separately for each part it damages.
bool RicochetScript::critRoll() {
    return shot::roll(gunCritRate, critChance);
}

void RicochetScript::impact() {
    shot::spawn(impactEffect, transform().position(), 0);
}

void RicochetScript::destroyMe() {
    // Set before the destroy request so that hooks still arriving for this object do nothing.
    gone_ = true;
    Destroy(gameObject());
}

void RicochetScript::DestroyBullet() {
    impact();
    destroyMe();
}

void RicochetScript::OnCollisionEnter2D(const Collision2D& collision) {
    if (gone_) return;
    GameObject* target = collision.gameObject;

    // Off the surface at the same speed: the approach mirrored about the contact's normal.
    const Vec2 v = collision.relativeVelocity * -1.f;
    const Vec2 n = collision.normal();
    // With v = (3, -4) and n = (0, 1) the dot product is -4, so out = (3, -4) + (0, 8) = (3, 4),
    // which becomes (0.6, 0.8) times `Speed`. The sign of the normal does not matter, because it
    // enters twice.
    Vec2 out = v - n * (2 * (v.x * n.x + v.y * n.y));
    // A near-zero approach has no usable direction, so the shot stops rather than dividing by
    // almost nothing.
    out = out.magnitude() <= kMinSpeed ? Vec2{} : out.normalized();
    if (Rigidbody2D* rb = theRB.get()) rb->setVelocity(out * Speed);
    Hit += 1;
    if (!target) return;

    if (target->CompareTag("Enemy")) {
        hitEnemy(target);
    } else if (target->CompareTag("Boss")) {
        hitBoss(target);
    } else if (target->CompareTag("Dirt")) {
        hitDirt(target);
    } else {
        if (isSplash) areaHit(Area::Other);
        impact();
    }

    // Checked after the bounce and its effects, by the distance between the two objects' centres.
    // Taking the body out of the simulation ends further contacts, and the return keeps the bounce
    // limit below from ending the shot a second time.
    if (target->CompareTag("Wall") && math::distance(target->transform().position().xy(),
                                                     transform().position().xy()) <= kInsideWall) {
        if (Rigidbody2D* rb = theRB.get()) rb->setSimulated(false);
        destroyMe();
        return;
    }
    // The last contact still deals its damage: with `totalHit` 3 and `Hit` at 2 beforehand, the
    // target is hit first and then the shot ends.
    if (Hit == totalHit) {
        impact();
        destroyMe();
    }
}

void RicochetScript::OnTriggerEnter2D(Collider2D* other) {
    if (gone_ || !other) return;
    GameObject* o = other->gameObject();
    if (!o->CompareTag("Dirt")) return;
    DestructibleTile* tile = o->GetComponent<DestructibleTile>();
    // Shop goods are passed through without damage or effects.
    if (tile && tile->isShopItem) return;
    if (isSplash) {
        areaHit(Area::Other);
    } else if (tile) {
        // Read before the tile reacts, so that the decision to end the shot rests on what was
        // struck.
        const bool barrier = tile->isBarrier;
        tile->BulletCollide();
        if (barrier) destroyMe();
    }
    impact();
    shot::spawn(impactDirtEffect, transform().position(), transform().rotation());
}

void RicochetScript::hitEnemy(GameObject* target) {
    EnemyController* e = target->GetComponent<EnemyController>();
    if (e) {
        shot::burnAndFreeze(*e, isFire, isIce);
        if (stunDuration != 0) e->Stunned(stunDuration);
    }
    // Outside the check above, so a target without an EnemyController, such as a mini boss, is
    // handed over too.
    shot::push(target, knockbackForce, knockbackDuration);
    const Vec3 here = transform().position();
    const float rot = transform().rotation();
    if (isSplash) {
        areaHit(Area::Enemy);
    } else {
        // One roll serves the enemy, the mini boss and the follow-up effect, so they agree on
        // whether this hit was critical.
        const bool crit = critRoll();
        const int amount = crit ? finalDmg : avgDmg;
        const shot::CritFx fx{critEffect, here, rot};
        if (e) shot::enemyHit(*e, amount, crit, true, false, fx);
        if (MiniBossController* m = target->GetComponent<MiniBossController>())
            shot::miniBossHit(*m, amount, amount, crit, crit, fx);
        if (crit && triggerOnCrit) shot::spawn(onCritEffect, here, rot);
    }
    // The Enemy variant of areaHit leaves the impact effect to this call; the other variants spawn
    // it themselves.
    impact();
}

void RicochetScript::hitBoss(GameObject* target) {
    if (isSplash) {
        areaHit(Area::Boss);
        return;
    }
    // Searches upwards because the collider that was touched may sit on a child of the boss.
    BossController* b = target->GetComponentInParent<BossController>();
    if (!b) return;
    const Vec3 here = transform().position();
    const float rot = transform().rotation();
    const bool crit = critRoll();
    // The first number of a critical hit comes from the upper end of the damage range, not from
    // `finalDmg`. Halves round to the even number: 1.5 times 35 is 52.5 and gives 52.
    const int amount =
        crit ? math::roundHalfEven(critDamage * static_cast<float>(bulletDamage)) : avgDmg;
    shot::bossHit(*b, amount, crit ? finalDmg : avgDmg, crit, {critEffect, here, rot});
    if (crit && triggerOnCrit) shot::spawn(onCritEffect, here, rot);
}

void RicochetScript::hitDirt(GameObject* target) {
    DestructibleTile* tile = target->GetComponent<DestructibleTile>();
    // The shot has already bounced and the contact has been counted; only the damage and effects
    // are skipped.
    if (tile && tile->isShopItem) return;
    if (isSplash)
        areaHit(Area::Other);
    else if (tile)
        tile->BulletCollide();
    impact();
    shot::spawn(impactDirtEffect, transform().position(), transform().rotation());
}

// `isSplash` stays set, so every contact of a splashing ricochet is an area hit. Targets already
// at 0 are passed over: their death ran once, at the hit that took them there.
void RicochetScript::areaHit(Area variant) {
    const Vec3 here = transform().position();
    const float rot = transform().rotation();
    const shot::CritFx fx{critEffect, here, rot};
    const int critRaw = math::roundHalfEven(critDamage * static_cast<float>(bulletDamage));
    Physics2D::OverlapCircleAll(here.xy(), explosiveRadius, overlaps_, Physics2D::AllLayers);
    // The loop walks a copy, so it stays valid even if something a hit sets off refills
    // `overlaps_`.
    const std::vector<Collider2D*> inside = overlaps_;
    for (Collider2D* c : inside) {
        GameObject* o = c ? c->gameObject() : nullptr;
        // An earlier hit in this loop may already have doomed a later object.
        if (!o || o->pendingDestroy()) continue;
        if (variant == Area::Boss) {
            if (BossController* b = o->GetComponent<BossController>();
                b && b->currentHealth > 0 && !b->deathHandled()) {
                const bool crit = critRoll();
                const int amount = crit ? finalDmg : avgDmg;
                shot::bossHit(*b, amount, amount, crit, fx);
            }
            continue;
        }
        if (DestructibleTile* tile = o->GetComponent<DestructibleTile>()) tile->BulletCollide();
        EnemyController* e = o->GetComponent<EnemyController>();
        MiniBossController* m = o->GetComponent<MiniBossController>();
        BossController* b = o->GetComponent<BossController>();
        // Settled before the enemy and mini boss parts run, so nothing they do to this object
        // changes whether its boss can be hit.
        const bool bossOpen = b && b->currentHealth > 0 && !b->deathHandled() && !dodging(*b);
        auto enemyPart = [&] {
            if (!e || e->health <= 0) return;
            if (variant == Area::Enemy) {
                // Only the Enemy variant stuns, and it does so for each living enemy in the
                // circle, not just the touched one.
                e->Stunned(stunDuration);
                const bool crit = critRoll();
                shot::enemyHit(*e, crit ? finalDmg : avgDmg, crit, true, true, fx);
            } else {
                const bool crit = critRoll();
                // Only the shot's own critical effect here, not the enemy's.
                const int amount = crit ? finalDmg : avgDmg;
                e->DamageEnemy(amount);
                if (crit) {
                    shot::spawn(critEffect, here, rot);
                    e->DamagePop2(amount);
                } else {
                    e->DamagePop(amount);
                }
            }
        };
        auto miniPart = [&] {
            if (!m || m->health <= 0 || m->deathRan()) return;
            const bool crit = critRoll();
            // Around an enemy the first number skips the fixed amounts: with `critDamage` 1.5 and
            // `bulletDamage` 50 it is 75 for a critical hit and 50 otherwise. The second number is
            // still `finalDmg` or `avgDmg`. The Other variant passes the fixed amount for both.
            if (variant == Area::Enemy)
                shot::miniBossHit(*m, crit ? critRaw : bulletDamage, crit ? finalDmg : avgDmg, crit,
                                  true, fx);
            else
                shot::miniBossHit(*m, crit ? finalDmg : avgDmg, crit ? finalDmg : avgDmg, crit,
                                  false, fx);
        };
        auto bossPart = [&] {
            if (!bossOpen) return;
            const bool crit = critRoll();
            const int amount = crit ? finalDmg : avgDmg;
            shot::bossHit(*b, amount, amount, crit, fx);
        };
        enemyPart();
        // The order decides which part draws the next roll, so swapping the calls would hand the
        // rolls to different targets.
        if (variant == Area::Enemy) {
            miniPart();
            bossPart();
        } else {
            bossPart();
            miniPart();
        }
    }
    if (variant != Area::Enemy) impact();
}

MD_REGISTER_COMPONENT(RicochetScript)

}  // namespace md
