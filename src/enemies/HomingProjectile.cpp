/*
 * Steers a shot by splitting the work between two updates: Update picks Target, and FixedUpdate
 * turns the body towards it and drives it along its nose. Enemy shots take the decoy or the
 * player, while a player's shot searches the tagged enemies and bosses once isActive is set. Start
 * must run first, as it finds the body, works out the damage and queues the timed calls. Hits
 * arrive through the trigger and collision callbacks, which deal damage, break dirt or end the
 * shot. A fizzled shot has its box disabled, and that also stops FixedUpdate from steering it.
 */
#include "enemies/HomingProjectile.h"

#include <limits>

#include "bosses/BossController.h"
#include "bosses/MiniBossController.h"
#include "enemies/EnemyController.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Light2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "player/DecoyController.h"
#include "player/GhostEffect.h"
#include "player/PlayerController.h"
#include "player/PlayerHealth.h"
#include "weapons/Gun.h"
#include "weapons/ShotDamage.h"
#include "world/DestructibleTile.h"

namespace md {

namespace {

// How far an enemy missile keeps chasing once the player is down: a decoy, then the player.
constexpr float kDecoyReach = 20;
constexpr float kPlayerReach = 25;
constexpr float kDefaultDeactivate = 3;
constexpr float kBodyWait = 1;  // a missile with a body waits this long before it flies
constexpr float kActivateDelay = 0.5f;
constexpr float kBoreReach = 1.5f;  // dirt this close to a missile with a body breaks
constexpr float kMinAim = 1e-5f;

// Depth is dropped, so objects drawn at different z values still compare by their place in the
// plane.
float distance2D(Vec3 a, Vec3 b) {
    return (a - b).xy().magnitude();
}

// A missing health object counts as a dead player.
bool playerAlive() {
    PlayerHealth* health = PlayerHealth::instance.get();
    return health && health->currentHealth > 0;
}

}  // namespace

void HomingProjectile::describe(ClassBuilder<HomingProjectile>& b) {
    b.field("Target", &HomingProjectile::Target)
        .field("hitCount", &HomingProjectile::hitCount)
        .field("totalHit", &HomingProjectile::totalHit)
        .field("rb", &HomingProjectile::rb)
        .field("Speed", &HomingProjectile::Speed)
        .field("rotateSpeed", &HomingProjectile::rotateSpeed)
        .field("rotateDistance", &HomingProjectile::rotateDistance)
        .field("deActCount", &HomingProjectile::deActCount)
        .field("impactEffect", &HomingProjectile::impactEffect)
        .field("critEffect", &HomingProjectile::critEffect)
        .field("Light", &HomingProjectile::Light)
        .field("gunCritRate", &HomingProjectile::gunCritRate)
        .field("critDamage", &HomingProjectile::critDamage)
        .field("bulletDamage", &HomingProjectile::bulletDamage)
        .field("bulletDamage2", &HomingProjectile::bulletDamage2)
        .field("critChance", &HomingProjectile::critChance)
        .field("avgDmg", &HomingProjectile::avgDmg)
        .field("finalDmg", &HomingProjectile::finalDmg)
        .field("nearestEnemy", &HomingProjectile::nearestEnemy)
        .field("enemies", &HomingProjectile::enemies)
        .field("bosses", &HomingProjectile::bosses)
        .field("enemyController", &HomingProjectile::enemyController)
        .field("isEnemy", &HomingProjectile::isEnemy)
        .field("isDelay", &HomingProjectile::isDelay)
        .field("isActive", &HomingProjectile::isActive)
        .field("hasBody", &HomingProjectile::hasBody)
        .field("isCollide", &HomingProjectile::isCollide)
        .field("currentGunData", &HomingProjectile::currentGunData)
        .field("startSpeed", &HomingProjectile::startSpeed)
        .op("MoveAgain", &HomingProjectile::MoveAgain)
        .op("Deactivate", &HomingProjectile::Deactivate)
        .op("Activate", &HomingProjectile::Activate)
        .op("NoTarget", &HomingProjectile::NoTarget)
        .op("DestroyBullet", &HomingProjectile::DestroyBullet);
}

// A missile with a body is parked at zero speed, with its real speed kept in startSpeed until
// MoveAgain puts it back. It can already turn while it waits, since FixedUpdate doesn't look at
// Speed before steering.
void HomingProjectile::Start() {
    if (hasBody && isEnemy) {
        startSpeed = Speed;
        Speed = 0;
        Invoke("MoveAgain", kBodyWait);
    }
    if (PlayerController* player = PlayerController::instance.get())
        currentGunData = player->gunInHand();
    // Has to come before the delayed start below, which pushes this body. A body that is already
    // linked is kept.
    if (!rb) rb = GetComponent<Rigidbody2D>();
    // The damage sums are done once here and reused for each hit. The crit values are copied back
    // as well, so later rolls use what shot::fix left in them.
    shot::Damage d{gunCritRate, critDamage, bulletDamage, 0, 0, 0};
    shot::fix(d);
    gunCritRate = d.gunCritRate;
    critDamage = d.critDamage;
    bulletDamage2 = d.bulletDamage2;
    avgDmg = d.avgDmg;
    finalDmg = d.finalDmg;
    // Until Activate runs, a player's shot doesn't look for targets; this first push carries it
    // forward along its nose meanwhile.
    if (isDelay) {
        Invoke("Activate", kActivateDelay);
        if (Rigidbody2D* body = rb.get()) body->setVelocity(transform().up() * Speed);
    }
}

void HomingProjectile::Update() {
    // A player's shot never reaches the enemy logic below, and does nothing here before it is
    // active.
    if (!isEnemy) {
        if (isActive) playerUpdate();
        return;
    }

    GameObject* chased = nullptr;
    float reach = kPlayerReach;
    if (GameObject* decoy = DecoyController::active()) {
        chased = decoy;
        reach = kDecoyReach;
    } else if (PlayerController* player = PlayerController::instance.get()) {
        chased = player->gameObject();
    }
    // While the player lives the choice is renewed each frame, so a new decoy draws missiles
    // already in flight. Once the player is down, the old target is kept until it is out of reach:
    // at 22 units it is dropped if a decoy is out (limit 20) but kept otherwise (limit 25).
    if (playerAlive()) {
        Target = chased;
    } else if (GameObject* t = Target.get()) {
        if (distance2D(t->transform().position(), transform().position()) > reach) Target = nullptr;
    }

    if (!hasBody) {
        // One request is enough: the turning freezes once and stays frozen.
        if (!deactivateQueued_) {
            // A deActCount of 0 gives 3 seconds of turning, and 1.5 gives 1.5.
            Invoke("Deactivate", deActCount > 0 ? deActCount : kDefaultDeactivate);
            deactivateQueued_ = true;
        }
        return;
    }

    // A missile with a body bores through the dirt around it.
    const Vec3 here = transform().position();
    std::vector<Collider2D*> near;
    // The query is 1 unit wider than the boring reach because it finds colliders by their shape,
    // while the test below measures to the tile's position. A tile 2 units away may be found here,
    // yet it stays whole.
    Physics2D::OverlapCircleAll(here.xy(), kBoreReach + 1, near, Physics2D::AllLayers);
    for (Collider2D* c : near) {
        GameObject* o = c->gameObject();
        // Tiles already due to be destroyed must not be hit a second time.
        if (!o->CompareTag("Dirt") || o->pendingDestroy()) continue;
        if (distance2D(o->transform().position(), here) >= kBoreReach) continue;
        if (DestructibleTile* tile = o->GetComponent<DestructibleTile>()) tile->BulletCollide();
    }
}

// The nearest visible enemy, mini boss or boss becomes the target; with none the shot flies
// straight on when it leaves a trail, and otherwise fizzles out.
void HomingProjectile::playerUpdate() {
    // Both lists are rebuilt on each update, so newly spawned enemies can be chosen at once.
    enemies.clear();
    bosses.clear();
    for (GameObject* o : FindGameObjectsWithTag("Enemy")) enemies.emplace_back(o);
    for (GameObject* o : FindGameObjectsWithTag("Boss")) bosses.emplace_back(o);
    if (deActCount > 0 && !deactivateQueued_) {
        Invoke("Deactivate", deActCount);
        deactivateQueued_ = true;
    }

    const Vec3 here = transform().position();
    // The best distance starts afresh each frame but Target does not: if no candidate is found,
    // the previous target stays, even when it has gone out of view.
    float best = std::numeric_limits<float>::max();
    auto consider = [&](GameObject* o) {
        const float d = distance2D(o->transform().position(), here);
        // On a tie the earlier candidate wins: distances of 6, 4 and 4 select the second. This
        // also makes it harmless to consider an object twice when it carries both controllers
        // below.
        if (d >= best) return;
        best = d;
        nearestEnemy = o;
        Target = o;
    };
    for (const Ref<GameObject>& r : enemies) {
        GameObject* o = r.get();
        if (!o) continue;
        if (const EnemyController* e = o->GetComponent<EnemyController>();
            e && e->visible && e->health > 0)
            consider(o);
        if (const MiniBossController* m = o->GetComponent<MiniBossController>(); m && m->visible)
            consider(o);
    }
    for (const Ref<GameObject>& r : bosses) {
        GameObject* o = r.get();
        if (!o) continue;
        if (const BossController* b = o->GetComponent<BossController>())
            if (const SpriteRenderer* body = b->theBody.get(); body && body->isVisible())
                consider(o);
    }
    // Drops a target kept from an earlier frame that has since died; the search above can't do
    // this, as it just skips dead enemies.
    if (GameObject* t = Target.get())
        if (const EnemyController* e = t->GetComponent<EnemyController>(); e && e->health < 1)
            Target = nullptr;

    GameObject* t = Target.get();
    // A target switched off in the hierarchy counts as no target.
    if (t && t->activeInHierarchy()) return;
    if (GhostEffect* trail = GetComponent<GhostEffect>()) {
        // Nothing here restores the turn rate, so the shot keeps its heading even if a target
        // appears later.
        rotateSpeed = 0;
        if (Rigidbody2D* body = rb.get()) body->setVelocity(transform().up() * Speed);
        trail->isActive = false;
    } else {
        fizzle();
    }
}

// Goes out without a bang: unseen, unlit and untouchable, its particles left to die away.
void HomingProjectile::fizzle() {
    // The object itself stays alive, which gives its particles time to finish. Each part is
    // optional.
    if (auto* sprite = GetComponent<SpriteRenderer>()) sprite->setEnabled(false);
    if (GameObject* light = Light.get()) light->SetActive(false);
    if (auto* box = GetComponent<BoxCollider2D>()) box->setEnabled(false);
    if (auto* particles = GetComponent<ParticleSystem>()) particles->looping = false;
}

// One roll decides the whole hit: a critical uses finalDmg, any other avgDmg. The rolled number is
// kept in critChance.
void HomingProjectile::playerHit(GameObject* target, bool boss) {
    hitCount += 1;
    int roll = 0;
    const bool crit = shot::roll(gunCritRate, roll);
    critChance = roll;
    const int amount = crit ? finalDmg : avgDmg;
    const shot::CritFx fx{critEffect, transform().position(), transform().rotation()};
    if (boss) {
        fizzle();
        // The collider that was hit may sit on a child of the boss, so the controller is looked
        // for up the hierarchy.
        if (BossController* b = target->GetComponentInParent<BossController>())
            shot::bossHit(*b, amount, amount, crit, fx);
    } else {
        EnemyController* e = target->GetComponent<EnemyController>();
        MiniBossController* m = target->GetComponent<MiniBossController>();
        // hitCount already includes this hit, so a totalHit of 3 lets the shot pass through two
        // enemies and fizzle on the third. A mini boss stops it at once.
        if (m || hitCount == totalHit) fizzle();
        if (e && e->health > 0) shot::enemyHit(*e, amount, crit, false, false, fx);
        if (m && m->health > 0) shot::miniBossHit(*m, amount, amount, crit, crit, fx);
    }
    // With totalHit at 0 the first hit removes the object outright.
    if (totalHit == 0) Destroy(gameObject());
}

void HomingProjectile::FixedUpdate() {
    GameObject* target = Target.get();
    BoxCollider2D* box = GetComponent<BoxCollider2D>();
    Rigidbody2D* body = rb.get();
    // Without a target or an enabled box the body is left with the velocity it has.
    if (!target || !box || !box->enabled() || !body) return;
    const Vec2 position = body->position();
    const Vec2 aim = target->transform().position().xy();
    const Vec2 up = transform().up();
    // No new turn rate is set within rotateDistance, which keeps the shot from circling a target
    // it is about to reach.
    if ((aim - position).magnitude() > rotateDistance && (!hasBody || playerAlive())) {
        Vec2 u = aim - position;
        // Aim and position can coincide; a zero vector then gives no turn instead of a division by
        // zero. With the nose at (0,1) and the target to the right, u is (1,0), the product is 1
        // and the turn is -rotateSpeed, clockwise.
        u = u.magnitude() < kMinAim ? Vec2{} : u.normalized();
        // The cross product of the heading and the way to the target turns the nose towards it.
        body->setAngularVelocity(-rotateSpeed * (u.x * up.y - u.y * up.x));
    }
    // Set on each step so the path bends with the nose.
    body->setVelocity(up * Speed);
}

void HomingProjectile::OnTriggerEnter2D(Collider2D* other) {
    if (!other) return;
    GameObject* o = other->gameObject();
    if (isEnemy && !hasBody && o->CompareTag("Player")) Destroy(gameObject());
    if (!isEnemy && o->CompareTag("Enemy")) playerHit(o, false);
    if (!isEnemy && o->CompareTag("Boss")) playerHit(o, true);
    // Dirt breaks for shots of either side, but shop items are spared.
    if (o->CompareTag("Dirt"))
        if (DestructibleTile* tile = o->GetComponent<DestructibleTile>(); tile && !tile->isShopItem)
            tile->BulletCollide();
}

// An enemy missile with a body survives solid contact, so it can bump into things and fly on; the
// others end here.
void HomingProjectile::OnCollisionEnter2D(const Collision2D& collision) {
    spawnImpact();
    if (!(isEnemy && hasBody)) Destroy(gameObject());
}

void HomingProjectile::OnBecameInvisible() {
    if ((isEnemy && !hasBody) || isCollide) Destroy(gameObject());
}

void HomingProjectile::MoveAgain() {
    Speed = startSpeed;
}

// Freezing the rotation leaves the speed alone, so the shot carries on along its last heading.
void HomingProjectile::Deactivate() {
    if (Rigidbody2D* body = rb.get()) body->setFreezeRotation(true);
}

void HomingProjectile::Activate() {
    isActive = true;
}

// An enemy shot picks a target again on its next update if the player is alive, so this lasts only
// when the search finds nothing.
void HomingProjectile::NoTarget() {
    Target = nullptr;
}

// ImmuneToBullet ends shots through this call, so that they still show their impact.
void HomingProjectile::DestroyBullet() {
    spawnImpact();
    Destroy(gameObject());
}

void HomingProjectile::spawnImpact() {
    if (GameObject* fx = impactEffect.get()) Instantiate(fx, transform().position(), 0);
}

MD_REGISTER_COMPONENT(HomingProjectile)

}  // namespace md
