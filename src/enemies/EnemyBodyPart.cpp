/*
 * Turns contacts on one piece of an enemy into damage on the controller above it. The three
 * physics hooks funnel into contact(), which sorts the other object by tag and by the component it
 * carries, then calls hit() for the damage and flash() for the red blink. Start saves the body
 * colour and schedules FillList, whose sprite list flash(), ResetColor() and the death greying in
 * Update all share. The owner's health is the switch: above zero contacts count, at zero or below
 * only the greying runs.
 */
#include "enemies/EnemyBodyPart.h"

#include "enemies/DamageArea.h"
#include "enemies/EnemyController.h"
#include "enemies/HomingProjectile.h"
#include "enemies/SnakeManager.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "weapons/PlayerBullet.h"
#include "weapons/RicochetScript.h"

namespace md {

namespace {

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreyBodies{0.5f, 0.5f, 0.5f, 1};
constexpr Color kGreyBody{120 / 255.0f, 120 / 255.0f, 120 / 255.0f, 1};

// The first component of that type on the object, also while the object is being destroyed:
// a bullet that removed itself in its own contact hook still says what it dealt.
template <class T>
T* carried(GameObject* o) {
    if (!o) return nullptr;
    for (const auto& c : o->components())
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

}  // namespace

void EnemyBodyPart::describe(ClassBuilder<EnemyBodyPart>& b) {
    b.field("theBody", &EnemyBodyPart::theBody)
        .field("isWorm", &EnemyBodyPart::isWorm)
        .field("bodies", &EnemyBodyPart::bodies)
        .op("ResetColor", &EnemyBodyPart::ResetColor)
        .op("FillList", &EnemyBodyPart::FillList);
}

EnemyController* EnemyBodyPart::owner() const {
    return GetComponentInParent<EnemyController>();
}

// FillList runs a second later, so until then the list is empty and a hit does damage without any
// sprite turning red.
void EnemyBodyPart::Start() {
    if (SpriteRenderer* body = theBody.get()) originColor = body->color;
    Invoke("FillList", 1);
}

// Appends without clearing, so a second call would list each sprite twice.
void EnemyBodyPart::FillList() {
    for (SpriteRenderer* s : gameObject()->GetComponentsInChildren<SpriteRenderer>(true))
        bodies.emplace_back(s);
}

void EnemyBodyPart::Update() {
    EnemyController* enemy = owner();
    if (!enemy || enemy->health > 0) return;
    for (const Ref<SpriteRenderer>& s : bodies) {
        SpriteRenderer* sprite = s.get();
        if (!sprite) continue;
        sprite->color = kGreyBodies;
        if (auto* box = sprite->gameObject()->GetComponentInParent<BoxCollider2D>())
            box->setEnabled(false);
    }
    // Runs again every frame after death, so a collider or colour changed in the meantime is put
    // back to the dead state.
    if (auto* box = GetComponent<BoxCollider2D>()) box->setEnabled(false);
    // Painted after the loop, so if theBody is also in the list it ends at 120/255, about 0.47,
    // and not at 0.5.
    if (SpriteRenderer* body = theBody.get()) body->color = kGreyBody;
}

void EnemyBodyPart::OnCollisionEnter2D(const Collision2D& collision) {
    contact(collision.gameObject, Contact::Collision);
}

void EnemyBodyPart::OnTriggerEnter2D(Collider2D* other) {
    contact(other ? other->gameObject() : nullptr, Contact::Trigger);
}

void EnemyBodyPart::OnTriggerStay2D(Collider2D* other) {
    contact(other ? other->gameObject() : nullptr, Contact::Stay);
}

void EnemyBodyPart::contact(GameObject* other, Contact kind) {
    EnemyController* enemy = owner();
    if (!other || !enemy || enemy->health <= 0) return;

    if (other->CompareTag("Bullets")) {
        PlayerBullet* bullet = carried<PlayerBullet>(other);
        if (kind == Contact::Stay) {
            // Only a damage-over-time bullet keeps hurting while it overlaps.
            if (bullet && bullet->dotDmg) {
                hit(*enemy, bullet->avgDmg);
                if (GameObject* fx = bullet->impactEffect.get()) {
                    std::vector<Marker*> markers;
                    gameObject()->GetComponentsInChildren<Marker>(markers, true);
                    // The second marker under the piece places the effect; with fewer than two,
                    // the piece's own position serves.
                    const Vec3 at = markers.size() > 1 ? markers[1]->transform().position()
                                                       : transform().position();
                    Instantiate(fx, at, 0);
                }
            }
            flash();
            return;
        }
        if (bullet) {
            hit(*enemy, bullet->avgDmg);
        } else if (HomingProjectile* homing = carried<HomingProjectile>(other)) {
            hit(*enemy, homing->avgDmg);
        } else if (RicochetScript* ricochet = carried<RicochetScript>(other)) {
            hit(*enemy, ricochet->avgDmg);
        } else {
            // A tagged object with none of the three damage components causes neither damage nor a
            // flash.
            return;
        }
        flash();
        return;
    }
    if (other->CompareTag("Buff Effect") && kind == Contact::Trigger) {
        flash();
        return;
    }
    // Area damage lands once on entry; the stay calls are left out so that it does not repeat
    // while the overlap lasts.
    if (other->CompareTag("Area Damage") && kind != Contact::Stay) {
        if (DamageArea* area = carried<DamageArea>(other)) {
            hit(*enemy, area->areaDmg);
            flash();
        }
    }
}

void EnemyBodyPart::hit(EnemyController& enemy, int amount) {
    enemy.DamageEnemy(amount);
    enemy.DamagePop(amount);
}

void EnemyBodyPart::flash() {
    for (const Ref<SpriteRenderer>& s : bodies)
        if (SpriteRenderer* sprite = s.get()) sprite->color = kRed;
    Invoke("ResetColor", 0.1f);
}

// The health test keeps a reset still pending from the last hit from painting over the grey of a
// dead piece. Every listed sprite gets the one colour saved from theBody.
void EnemyBodyPart::ResetColor() {
    EnemyController* enemy = owner();
    if (!enemy || enemy->health <= 0) return;
    for (const Ref<SpriteRenderer>& s : bodies)
        if (SpriteRenderer* sprite = s.get()) sprite->color = originColor;
}

MD_REGISTER_COMPONENT(EnemyBodyPart)

}  // namespace md
