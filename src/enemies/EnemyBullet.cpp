#include "enemies/EnemyBullet.h"

#include "allies/CompanionController.h"
#include "bosses/BossController.h"

#include "enemies/EnemyController.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "player/DecoyController.h"
#include "player/PlayerController.h"
#include "player/PlayerHealth.h"
#include "run/GameRules.h"
#include "world/DestructibleTile.h"

namespace md {

Ref<EnemyBullet> EnemyBullet::instance;

namespace {

// What an enemy bullet does to a barrel or crate of the enemies' kind.
constexpr int kObjectDamage = 20;
constexpr float kMinAim = 1e-5f;
// Half of the draws 0..9 restyle in the second phase.
constexpr int kRestyleAbove = 4;

Vec3 aimFrom(Vec3 from, Vec3 target) {
    Vec3 d = target - from;
    d.z = 0;
    return d.magnitude() < kMinAim ? Vec3{} : d.normalized();
}

}  // namespace

void EnemyBullet::describe(ClassBuilder<EnemyBullet>& b) {
    b.field("speed", &EnemyBullet::speed)
        .field("direction", &EnemyBullet::direction)
        .field("allDirection", &EnemyBullet::allDirection)
        .field("isPenetrate", &EnemyBullet::isPenetrate)
        .field("noDamage", &EnemyBullet::noDamage)
        .field("changeToNoDmg", &EnemyBullet::changeToNoDmg)
        .field("isUp", &EnemyBullet::isUp)
        .field("isArrow", &EnemyBullet::isArrow)
        .field("ignoreBlock", &EnemyBullet::ignoreBlock)
        .field("dontDestroy", &EnemyBullet::dontDestroy)
        .field("theRB", &EnemyBullet::theRB)
        .field("impactDirtEffect", &EnemyBullet::impactDirtEffect)
        .field("impactEffect", &EnemyBullet::impactEffect)
        .field("newImpactEffect", &EnemyBullet::newImpactEffect)
        .field("newSprite", &EnemyBullet::newSprite)
        .field("aimDecoy", &EnemyBullet::aimDecoy)
        .field("aimDecoy2", &EnemyBullet::aimDecoy2)
        .field("allyDecoy", &EnemyBullet::allyDecoy)
        .field("random", &EnemyBullet::random);
}

void EnemyBullet::Start() {
    instance = this;
    Physics2D::IgnoreLayerCollision(rules::kEnemyBulletLayer, rules::kEnemyBulletLayer, true);
    const Vec3 here = transform().position();
    // A decoy that vanished before the bullet started leaves the player as the target.
    GameObject* target = nullptr;
    if (aimDecoy) target = allyDecoy.get();
    if (!target && !aimDecoy && aimDecoy2) target = DecoyController::active();
    if (!target)
        if (PlayerController* player = PlayerController::instance.get())
            target = player->gameObject();
    direction = target ? aimFrom(here, target->transform().position()) : Vec3{};
    random = Random::Range(0, 10);
    leaveTheMuzzle();
}

// A bullet is born at its shooter's muzzle, inside the shooter's body and next to the other
// bullets of the same volley. Those are not what it was fired at: it ignores every enemy body and
// enemy bullet it starts inside, and meets only what it runs into afterwards.
void EnemyBullet::leaveTheMuzzle() {
    std::vector<Collider2D*> mine;
    gameObject()->GetComponents<Collider2D>(mine);
    for (Collider2D* own : mine) {
        if (!own->enabled()) continue;
        const Bounds2D box = own->bounds();
        std::vector<Collider2D*> touching;
        Physics2D::OverlapBoxAll(box.center(), box.size(), 0, touching, Physics2D::AllLayers);
        for (Collider2D* other : touching) {
            GameObject* o = other->gameObject();
            if (o == gameObject()) continue;
            const bool shooter = o->CompareTag("Enemy") || o->CompareTag("Boss") ||
                                 other->GetComponentInParent<EnemyController>();
            if (shooter || o->GetComponent<EnemyBullet>())
                Physics2D::IgnoreCollision(own, other, true);
        }
    }
}

void EnemyBullet::Update() {
    if (allDirection) {
        if (Rigidbody2D* rb = theRB.get()) {
            const Vec2 axis = isUp ? transform().up() : transform().right();
            rb->setVelocity(axis * speed);
        }
    } else {
        const Vec3 d = direction.magnitude() < kMinAim ? Vec3{} : direction.normalized();
        transform().setPosition(transform().position() + d * (speed * Time::deltaTime()));
    }

    // The look changes in flight: bullets already on their way turn when the phase begins.
    if (newSprite.empty() || random <= kRestyleAbove) return;
    BossController* boss = BossController::instance.get();
    if (!boss || !boss->secondPhase) return;
    if (SpriteRenderer* sr = GetComponent<SpriteRenderer>()) sr->sprite = newSprite;
    if (newImpactEffect) impactEffect = newImpactEffect;
    if (changeToNoDmg) noDamage = true;
}

void EnemyBullet::impact() {
    if (GameObject* fx = impactEffect.get()) Instantiate(fx, transform().position(), 0);
}

void EnemyBullet::OnTriggerEnter2D(Collider2D* other) {
    if (!other) return;
    GameObject* o = other->gameObject();

    if (o->CompareTag("Enemy"))
        if (EnemyController* e = o->GetComponent<EnemyController>(); e && e->isObject)
            e->DamageEnemy(kObjectDamage);

    if (o->CompareTag("Player")) {
        if (!noDamage)
            if (PlayerHealth* health = PlayerHealth::instance.get()) health->DamagePlayer();
        impact();
    }

    if (o->CompareTag("Companion")) {
        if (!noDamage)
            if (CompanionController* companion = o->GetComponent<CompanionController>())
                companion->DamageCompanion();
        impact();
    }

    if (!ignoreBlock) {
        if (o->CompareTag("Dirt")) {
            if (DestructibleTile* tile = o->GetComponent<DestructibleTile>()) tile->BulletCollide();
            if (GameObject* fx = impactDirtEffect.get())
                Instantiate(fx, transform().position(), transform().rotation());
            impact();
        } else if (o->CompareTag("Wall")) {
            impact();
            if (isArrow) {
                speed = 0;
                if (CircleCollider2D* c = GetComponent<CircleCollider2D>()) c->setEnabled(false);
            } else {
                Destroy(gameObject());
            }
        }
    }

    // Whatever it touched, an ordinary bullet ends here; an arrow meant to stay in the wall is
    // made penetrating.
    if (!isPenetrate && !ignoreBlock) {
        impact();
        Destroy(gameObject());
    }
}

void EnemyBullet::OnBecameInvisible() {
    if (!dontDestroy) Destroy(gameObject());
}

MD_REGISTER_COMPONENT(EnemyBullet)

}  // namespace md
