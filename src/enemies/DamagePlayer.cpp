/*
 * Hurts the player through physics contacts or plain closeness, and moves or removes its own
 * object as the enemy, boss or level exit changes state. First contacts go through hitPlayer,
 * which may add stun and push, while the stay callbacks deal plain damage. Push is static and
 * holds no state of its own: the caller owns the budget passed as used, and DamageArea calls it
 * too. hitPlayer clears timer1 after each pushing hit so that the next one starts with a full
 * budget.
 */
#include "enemies/DamagePlayer.h"

#include "allies/CompanionController.h"
#include "bosses/BossController.h"

#include "enemies/EnemyController.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "player/PlayerController.h"
#include "player/PlayerHealth.h"
#include "world/DestructibleTile.h"
#include "world/LevelExit.h"

namespace md {

namespace {

constexpr float kAutoOffDelay = 0.3f;
constexpr float kProximityReach = 1.5f;
constexpr float kMinPush = 1e-5f;

void hurtPlayer() {
    if (PlayerHealth* health = PlayerHealth::instance.get()) health->DamagePlayer();
}

// Without a point to follow, the object stays where it is.
void setPosition(Transform& t, const GameObject* at) {
    if (at) t.setPosition(at->transform().position());
}

}  // namespace

// Start passes the string "Deactivate" to Invoke, so the name registered here has to match it.
void DamagePlayer::describe(ClassBuilder<DamagePlayer>& b) {
    b.field("knockBack", &DamagePlayer::knockBack)
        .field("isProjectile", &DamagePlayer::isProjectile)
        .field("collideDirt", &DamagePlayer::collideDirt)
        .field("bossObject", &DamagePlayer::bossObject)
        .field("isTrigger", &DamagePlayer::isTrigger)
        .field("autoOff", &DamagePlayer::autoOff)
        .field("dmgCompanion", &DamagePlayer::dmgCompanion)
        .field("bossPoint1", &DamagePlayer::bossPoint1)
        .field("bossPoint2", &DamagePlayer::bossPoint2)
        .field("enemyPoint1", &DamagePlayer::enemyPoint1)
        .field("enemyPoint2", &DamagePlayer::enemyPoint2)
        .field("knockbackForce", &DamagePlayer::knockbackForce)
        .field("knockbackDuration", &DamagePlayer::knockbackDuration)
        .field("stunDuration", &DamagePlayer::stunDuration)
        .field("timer1", &DamagePlayer::timer1)
        .field("timer2", &DamagePlayer::timer2)
        .field("chargedAtk", &DamagePlayer::chargedAtk)
        .field("isCompanion", &DamagePlayer::isCompanion)
        .field("followEnemy", &DamagePlayer::followEnemy)
        .field("parentEnemy", &DamagePlayer::parentEnemy)
        .op("Deactivate", &DamagePlayer::Deactivate);
}

int DamagePlayer::Push(Rigidbody2D* victim, Vec3 from, Vec3 to, float force, float duration,
                       float& used) {
    const float dt = Time::deltaTime();
    // With a zero delta used would never grow and the loop below would not end.
    if (dt <= 0) return 0;
    Vec2 d = (to - from).xy();
    // Points closer than kMinPush give no usable direction. The vector becomes zero, so the forces
    // push nowhere but still use up the budget.
    d = d.magnitude() < kMinPush ? Vec2{} : d.normalized();
    int forces = 0;
    // The budget is tested before each step, so the last step may overshoot. With duration 0.25
    // and a delta of 0.1, used goes 0.1, 0.2, 0.3 and three forces are applied. A null victim uses
    // the budget in the same way, and a budget already full gives 0.
    while (used < duration) {
        used += dt;
        if (victim) victim->AddForce(d * force);
        ++forces;
    }
    return forces;
}

void DamagePlayer::Start() {
    if (autoOff) Invoke("Deactivate", kAutoOffDelay);
}

void DamagePlayer::Update() {
    if (followEnemy)
        if (GameObject* parent = parentEnemy.get())
            if (EnemyController* e = parent->GetComponent<EnemyController>())
                setPosition(transform(), e->firePoint.get());

    BossController* boss = BossController::instance.get();
    if (bossPoint1 && boss) setPosition(transform(), boss->effectPoint1.get());
    // Needs a boss instance with no health left; when there is no boss at all, the object stays.
    if (bossObject && boss && boss->currentHealth <= 0) Destroy(gameObject());

    if (isTrigger) {
        PlayerHealth* health = PlayerHealth::instance.get();
        PlayerController* player = PlayerController::instance.get();
        // Runs on every frame and does not look at the colliders, so Deactivate does not stop this
        // kind of damage.
        if (health && player && health->currentHealth > 0) {
            const Vec2 gap = (player->transform().position() - transform().position()).xy();
            if (gap.magnitude() < kProximityReach) health->DamagePlayer();
        }
    }

    if (!isCompanion)
        if (LevelExit* exit = LevelExit::instance.get(); exit && exit->isInvinc)
            Destroy(gameObject());

    // Repeats on each frame the stun lasts, which holds the enemy's animator at its starting state
    // instead of letting the attack play on.
    if (chargedAtk)
        if (EnemyController* e = GetComponentInParent<EnemyController>(); e && e->stunned)
            if (Animator* a = e->anim.get()) a->Rebind();
}

void DamagePlayer::hitPlayer(GameObject* playerObject) {
    // Without knockback the hit goes straight to PlayerHealth, with no invincibility test here.
    if (!knockBack) {
        hurtPlayer();
        return;
    }
    PlayerHealth* health = PlayerHealth::instance.get();
    PlayerController* player = PlayerController::instance.get();
    // Stun, push and damage stand or fall together: an invincible player gets none of them.
    if (health && health->invincCount <= 0) {
        // The stun runs on the player, so it ends on time even if this hurt-box goes first.
        if (player) player->StartCoroutine(player->Stunned(stunDuration), "Stunned");
        Rigidbody2D* rb = player ? player->theRB.get() : nullptr;
        // The player's own body comes first; the touched object's body is used only when that is
        // missing.
        if (!rb && playerObject) rb = playerObject->GetComponent<Rigidbody2D>();
        // playerObject must not be null when there is no player instance. The callers pass the
        // object they have just checked and touched.
        const Vec3 victim =
            player ? player->transform().position() : playerObject->transform().position();
        Push(rb, transform().position(), victim, knockbackForce, knockbackDuration, timer1);
        health->DamagePlayer();
    }
    timer1 = 0;
}

// Shared by solid and particle contacts. Particles pass checkDirt as false, so they never break
// dirt, but a projectile still loses its circle collider at a wall.
void DamagePlayer::afterSolidContact(GameObject* other, bool checkDirt) {
    if (isProjectile && other->CompareTag("Wall"))
        if (CircleCollider2D* c = GetComponent<CircleCollider2D>()) c->setEnabled(false);
    if (checkDirt && collideDirt && other->CompareTag("Dirt"))
        if (DestructibleTile* tile = other->GetComponent<DestructibleTile>()) tile->BulletCollide();
}

void DamagePlayer::OnTriggerEnter2D(Collider2D* other) {
    if (!other) return;
    GameObject* o = other->gameObject();
    if (o->CompareTag("Player")) hitPlayer(o);
    if (dmgCompanion && o->CompareTag("Companion"))
        if (CompanionController* companion = o->GetComponent<CompanionController>())
            companion->DamageCompanion();
}

// Called again for as long as the overlap lasts, and skips hitPlayer so that standing inside does
// not stun or push repeatedly.
void DamagePlayer::OnTriggerStay2D(Collider2D* other) {
    if (other && other->gameObject()->CompareTag("Player")) hurtPlayer();
}

void DamagePlayer::OnCollisionEnter2D(const Collision2D& collision) {
    GameObject* o = collision.gameObject;
    if (!o) return;
    if (o->CompareTag("Player")) {
        // The box goes off before the hit is dealt, so this contact is the last one it makes,
        // without waiting for the delayed Deactivate.
        if (autoOff)
            if (BoxCollider2D* box = GetComponent<BoxCollider2D>()) box->setEnabled(false);
        hitPlayer(o);
    }
    afterSolidContact(o, true);
}

void DamagePlayer::OnCollisionStay2D(const Collision2D& collision) {
    if (collision.gameObject && collision.gameObject->CompareTag("Player")) hurtPlayer();
}

void DamagePlayer::OnParticleCollision(GameObject* other) {
    if (!other) return;
    if (other->CompareTag("Player")) hitPlayer(other);
    afterSolidContact(other, false);
}

// Only the colliders go; the object stays and Update keeps running.
void DamagePlayer::Deactivate() {
    if (BoxCollider2D* box = GetComponent<BoxCollider2D>()) box->setEnabled(false);
    if (CircleCollider2D* c = GetComponent<CircleCollider2D>()) c->setEnabled(false);
}

MD_REGISTER_COMPONENT(DamagePlayer)

}  // namespace md
