/*
 * Turns contact with a circular area into damage, stun, push and broken dirt. A burst acts on what
 * enters it and, unless it is a fire area, soon loses its collider; a damage-over-time area also
 * opens ticks through dmgEnemy_, which OnTriggerStay2D passes on to tickOn. Start has to run
 * before the first tick, because it saves the tick interval in dmgSeconds_ and settles the final
 * damage, radius and stun. The physics callbacks sort targets by tag and hand them to the touch,
 * enemy and boss methods. overlaps_ is scratch space shared by the splash queries.
 */
#include "enemies/DamageArea.h"

#include <algorithm>

#include "allies/CompanionController.h"
#include "bosses/BossController.h"
#include "bosses/MiniBossController.h"
#include "enemies/DamagePlayer.h"
#include "enemies/EnemyController.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "player/CameraController.h"
#include "player/PlayerController.h"
#include "player/PlayerHealth.h"
#include "progression/TraitManager.h"
#include "world/DestructibleTile.h"

namespace md {

Ref<DamageArea> DamageArea::instance;

namespace {

constexpr float kLifetime = 5;        // a burst's remains stay this long
constexpr float kActiveTime = 0.05f;  // a burst hits only what it meets in this window
constexpr float kDelayedTick = 1;     // the pause an animation asks for before the next tick
constexpr int kAreaLayer = 15;
constexpr int kDefaultLayer = 0;
// The Mole's traits on its own areas (entries of its trait list).
constexpr int kMoleStunSlot = 1;
constexpr float kMoleStunBonus = 1;
constexpr int kMoleUltDamageSlot = 2;
constexpr int kMoleUltDamageBonus = 50;
constexpr int kMoleUltSizeSlot = 5;
constexpr float kMoleUltRadiusBonus = 2;
constexpr float kMoleUltScale = 1.5f;
constexpr float kMoleUltColliderBonus = 1;

// False when there is no trait manager, no Mole list or a list too short for the slot, so Start
// needs no checks of its own. Only an entry equal to 1 counts as active.
bool moleTrait(int slot) {
    const TraitManager* traits = TraitManager::instance.get();
    if (!traits || !traits->Mole) return false;
    const IntList& list = *traits->Mole;
    return static_cast<std::size_t>(slot) < list.size() &&
           list[static_cast<std::size_t>(slot)] == 1;
}

// An enemy is hit only while alive: its death has run once at the hit that took it to 0, and a
// corpse shows no more numbers.
bool alive(const EnemyController* e) {
    // A null pointer counts as not alive, so the result of a component lookup can be passed in
    // directly.
    return e && e->health > 0;
}
bool alive(const MiniBossController* m) {
    return m && m->health > 0 && !m->deathRan();
}
bool alive(const BossController* b) {
    return b && b->currentHealth > 0 && !b->deathHandled();
}

// The number is shown after the damage and without another alive() test, so the hit that kills
// still shows its number.
void hurt(EnemyController& e, int amount) {
    e.DamageEnemy(amount);
    e.DamagePop(amount);
}
void hurt(MiniBossController& m, int amount) {
    m.DamageEnemy(amount);
    m.DamagePop(amount);
}

}  // namespace

// The strings "Destroy" and "SetTrigger" are also the names that Start and Update hand to Invoke,
// so a rename has to be made in both places.
void DamageArea::describe(ClassBuilder<DamageArea>& b) {
    b.field("explosiveRadius", &DamageArea::explosiveRadius)
        .field("distanceToBurn", &DamageArea::distanceToBurn)
        .field("knockbackForce", &DamageArea::knockbackForce)
        .field("knockbackDuration", &DamageArea::knockbackDuration)
        .field("stunDuration", &DamageArea::stunDuration)
        .field("dmgDuration", &DamageArea::dmgDuration)
        .field("Duration", &DamageArea::Duration)
        .field("isPlayer", &DamageArea::isPlayer)
        .field("isShake", &DamageArea::isShake)
        .field("isShake2", &DamageArea::isShake2)
        .field("isShake3", &DamageArea::isShake3)
        .field("isDot", &DamageArea::isDot)
        .field("isEnemy", &DamageArea::isEnemy)
        .field("isFireArea", &DamageArea::isFireArea)
        .field("isIceArea", &DamageArea::isIceArea)
        .field("isSkill", &DamageArea::isSkill)
        .field("isUlt", &DamageArea::isUlt)
        .field("areaDmg", &DamageArea::areaDmg)
        .op("SetTrigger", &DamageArea::SetTrigger)
        .op("Destroy", &DamageArea::Destroy)
        .op("ChangeCollider", &DamageArea::ChangeCollider)
        .op("delayAction", &DamageArea::delayAction);
}

void DamageArea::Start() {
    instance = this;
    // dmgDuration arrives holding the interval and is then used up as a countdown. The copy is
    // what later hits reload it from, so it must be taken before Update starts subtracting.
    dmgSeconds_ = dmgDuration;
    if (GameObject* cam = FindWithTag("MainCamera")) {
        // The controller may sit on the tagged object itself or on one of its parents, as on a
        // camera rig.
        camera_ = cam->GetComponent<CameraController>();
        if (!camera_) camera_ = cam->GetComponentInParent<CameraController>();
    }
    if (CameraController* c = camera_.get()) {
        if (isShake) c->camShake();
        if (isShake2) c->weakCamShake();
        if (isShake3) c->weakestCamShake();
    }
    // A damage-over-time area gets no timed removal here; if it is also a fire area, Update
    // removes it when Duration runs out.
    if (!isDot) Invoke("Destroy", kLifetime);

    PlayerController* player = PlayerController::instance.get();
    if (!player) return;
    // The player's bonus is a share of the area's own damage. With areaDmg 5 and playerDamage 0.5
    // the share is 2.5, rounded half to even to 2, so the area deals 7. Without a player the
    // method has already returned and the damage stays as set.
    areaDmg = addSaturating(
        areaDmg, math::roundHalfEven(player->playerDamage * static_cast<float>(areaDmg)));
    if (!player->isMole) return;
    if (isSkill && moleTrait(kMoleStunSlot)) stunDuration += kMoleStunBonus;
    // Added after the player's bonus, so the 50 is not multiplied: 100 with playerDamage 0.25
    // becomes 125 and then 175.
    if (isUlt && moleTrait(kMoleUltDamageSlot))
        areaDmg = addSaturating(areaDmg, kMoleUltDamageBonus);
    // The splash radius and the collider radius are separate values, so both have to grow. The
    // scale is set outright rather than multiplied, which replaces any scale the object had.
    if (isUlt && moleTrait(kMoleUltSizeSlot)) {
        explosiveRadius += kMoleUltRadiusBonus;
        transform().setLocalScale({kMoleUltScale, kMoleUltScale, 1});
        if (auto* circle = GetComponent<CircleCollider2D>())
            circle->setRadius(circle->radius() + kMoleUltColliderBonus);
    }
}

void DamageArea::Update() {
    const float dt = Time::deltaTime();
    // One switch-off is enough: the first delayed call takes the collider away.
    if (!isDot && !isFireArea && !IsInvoking("SetTrigger")) {
        // The pending check stops each frame from queueing another call. Once SetTrigger has run,
        // the disabled collider fails the test here and nothing more is queued.
        if (auto* circle = GetComponent<CircleCollider2D>(); circle && circle->enabled())
            Invoke("SetTrigger", kActiveTime);
    }
    Physics2D::IgnoreLayerCollision(kAreaLayer, kDefaultLayer, true);

    if (isDot) {
        if (Duration > 0) {
            // A tick is open while dmgEnemy_ is true and waits while dmgDuration is above 0. The
            // first Update after a hit finds the reloaded countdown and closes the tick. If an
            // open tick meets nobody, dmgDuration stays at or below 0 and the tick stays open, so
            // the next target to step in is hurt at once.
            Duration -= dt;
            if (dmgDuration > 0) {
                dmgEnemy_ = false;
                dmgDuration -= dt;
            }
            // Runs again on every frame the tick stays open; DamageEnemy leaves the hit list alone
            // in that case.
            if (dmgDuration <= 0 && !isEnemy) StartCoroutine(DamageEnemy());
        } else if (isFireArea) {
            // The return keeps an area that has just burnt out from burning the player once more
            // in the same frame.
            Destroy();
            return;
        }
    }

    // Burning goes by distance and needs no collider contact. It has no timer: DamagePlayer is
    // called on each frame a living player is within distanceToBurn, the edge included.
    if (isFireArea && !isPlayer) {
        PlayerController* player = PlayerController::instance.get();
        PlayerHealth* health = PlayerHealth::instance.get();
        if (player && health && health->currentHealth > 0 &&
            math::distance(player->transform().position().xy(), transform().position().xy()) <=
                distanceToBurn)
            health->DamagePlayer();
    }
}

Routine DamageArea::DamageEnemy() {
    // The list is emptied only on the change from closed to open. Clearing it on each frame of a
    // long tick would let the same target be hurt again within that tick.
    if (!dmgEnemy_) hurtThisTick_.clear();
    dmgEnemy_ = true;
    co_await NextFrame();
}

void DamageArea::SetTrigger() {
    if (auto* circle = GetComponent<CircleCollider2D>()) circle->setEnabled(false);
}

void DamageArea::Destroy() {
    md::Destroy(gameObject());
}

void DamageArea::ChangeCollider() {
    if (auto* circle = GetComponent<CircleCollider2D>()) circle->setRadius(distanceToBurn);
}

void DamageArea::delayAction() {
    dmgDuration = kDelayedTick;
}

// A blast breaks the dirt around it once, however many tiles it touches: each tile within the
// radius takes one hit.
void DamageArea::breakDirtAround() {
    if (dirtBroken_) return;
    // Set before any tile is hit, so a contact reported while the tiles break cannot start a
    // second round.
    dirtBroken_ = true;
    Physics2D::OverlapCircleAll(transform().position().xy(), explosiveRadius, overlaps_,
                                Physics2D::AllLayers);
    // Tiles are collected first and hit afterwards, so whatever BulletCollide changes cannot
    // disturb the walk over overlaps_. A tile with several colliders enters the list once.
    std::vector<DestructibleTile*> tiles;
    for (Collider2D* c : overlaps_)
        if (auto* tile = c->gameObject()->GetComponent<DestructibleTile>())
            if (std::find(tiles.begin(), tiles.end(), tile) == tiles.end()) tiles.push_back(tile);
    for (DestructibleTile* tile : tiles) tile->BulletCollide();
}

// Switches off physics between this pair of circle colliders, so the player's own area does not
// keep colliding with the player or a companion.
void DamageArea::ignoreContact(GameObject* o) {
    Physics2D::IgnoreCollision(o->GetComponent<CircleCollider2D>(),
                               GetComponent<CircleCollider2D>(), true);
}

// timer1_ is never reset, so the first push that fills it uses up the budget and later victims of
// this area receive no force.
void DamageArea::pushAwayFromArea(GameObject* victim) {
    DamagePlayer::Push(victim->GetComponent<Rigidbody2D>(), transform().position(),
                       victim->transform().position(), knockbackForce, knockbackDuration, timer1_);
}

// fireSpared is true on trigger entry only. A trigger stay or a solid contact passes false, so
// there a fire area hurts like any other.
void DamageArea::touchPlayer(GameObject* o, bool fireSpared) {
    if (isPlayer) {
        ignoreContact(o);
        return;
    }
    if (fireSpared && isFireArea) return;  // a fire burns the player by distance instead
    PlayerHealth* health = PlayerHealth::instance.get();
    PlayerController* player = PlayerController::instance.get();
    // An invincible player is spared the stun and the push as well as the damage.
    if (!health || !player || health->invincCount > 0) return;
    // Started on the player rather than on the area, so the stun does not depend on the area still
    // existing.
    player->StartCoroutine(player->Stunned(stunDuration), "Stunned");
    pushAwayFromArea(o);
    health->DamagePlayer();
}

void DamageArea::touchCompanion(GameObject* o, bool fireSpared) {
    if (isPlayer) {
        ignoreContact(o);
        return;
    }
    if (fireSpared && isFireArea) return;
    CompanionController* companion = o->GetComponent<CompanionController>();
    if (!companion) companion = o->GetComponentInParent<CompanionController>();
    if (!companion) return;
    companion->DamageCompanion();
    pushAwayFromArea(o);
}

void DamageArea::OnTriggerEnter2D(Collider2D* other) {
    if (!other) return;
    GameObject* o = other->gameObject();

    if (o->CompareTag("Dirt")) {
        // Without a splash radius each tile touched breaks by itself, and dirtBroken_ plays no
        // part.
        if (explosiveRadius <= 0) {
            if (auto* tile = o->GetComponent<DestructibleTile>()) tile->BulletCollide();
        } else {
            breakDirtAround();
        }
    }
    if (o->CompareTag("Player")) touchPlayer(o, true);
    if (o->CompareTag("Companion")) touchCompanion(o, true);
    if (isEnemy) return;
    if (o->CompareTag("Enemy")) enemyTriggerEnter(o);
    if (o->CompareTag("Boss")) bossTriggerEnter(o);
}

void DamageArea::OnCollisionEnter2D(const Collision2D& collision) {
    GameObject* o = collision.gameObject;
    if (!o) return;
    if (o->CompareTag("Dirt")) breakDirtAround();
    if (o->CompareTag("Player")) touchPlayer(o, false);
    if (o->CompareTag("Companion")) touchCompanion(o, false);
    if (isEnemy) return;
    if (o->CompareTag("Enemy")) enemyCollisionEnter(o);
    if (o->CompareTag("Boss")) bossCollisionEnter(o);
}

void DamageArea::OnTriggerStay2D(Collider2D* other) {
    if (!isDot || !other) return;
    GameObject* o = other->gameObject();
    if (o->CompareTag("Player")) touchPlayer(o, false);
    // The player was handled above because the tick state governs only enemies and bosses;
    // invincibility is what spaces out the player's hits.
    if (isEnemy || !dmgEnemy_) return;
    if (o->CompareTag("Enemy") || o->CompareTag("Boss")) tickOn(o);
}

// Testing also records the target, so call it last, after every check that could still reject the
// hit. The same holds for firstEntry.
bool DamageArea::firstThisTick(GameObject* o) {
    for (const Ref<GameObject>& done : hurtThisTick_)
        if (done.get() == o) return false;
    hurtThisTick_.emplace_back(o);
    return true;
}

// An open tick hurts what stands in the area once: an enemy touches with each of its colliders,
// and a tick can span several physics steps.
void DamageArea::tickOn(GameObject* o) {
    if (o->CompareTag("Boss")) {
        BossController* b = o->GetComponentInParent<BossController>();
        // The boss's own object is the key, not the collider touched, so several child colliders
        // under one boss count as one target.
        if (!alive(b) || !firstThisTick(b->gameObject())) return;
        b->TakeDamage(areaDmg);
        // Reloading the countdown does not close the tick. Other targets met before the next
        // Update are still hurt by it.
        dmgDuration = dmgSeconds_;
        b->DamagePop(areaDmg);
        return;
    }
    EnemyController* e = o->GetComponent<EnemyController>();
    MiniBossController* m = o->GetComponent<MiniBossController>();
    if (!alive(e) && !alive(m)) return;
    if (!firstThisTick(o)) return;
    if (alive(e)) {
        e->DamageEnemy(areaDmg);
        e->Stunned(stunDuration);
        dmgDuration = dmgSeconds_;
        e->DamagePop(areaDmg);
    }
    if (alive(m)) {
        m->DamageEnemy(areaDmg);
        dmgDuration = dmgSeconds_;
        m->DamagePop(areaDmg);
    }
}

// An enemy meets the area with each of its colliders; it is hit, stunned and pushed once.
bool DamageArea::firstEntry(GameObject* o) {
    for (const Ref<GameObject>& done : entered_)
        if (done.get() == o) return false;
    entered_.emplace_back(o);
    return true;
}

void DamageArea::enemyTriggerEnter(GameObject* o) {
    // Entries are remembered for the life of the area, so leaving and coming back does not bring a
    // second entry hit.
    if (!firstEntry(o)) return;
    // Whichever side of the blast it stands on, an enemy is thrown away from the player.
    if (PlayerController* player = PlayerController::instance.get(); player && pushes())
        StartCoroutine(Knockback(knockbackDuration, knockbackForce, player->gameObject(), o),
                       "Knockback");
    EnemyController* e = o->GetComponent<EnemyController>();
    // A fire area only sets living enemies alight here; the return skips the entry stun and
    // damage. An ice area goes on to both.
    if (isFireArea) {
        if (alive(e))
            if (GameObject* flame = e->flameEffect.get()) flame->SetActive(true);
        return;
    }
    if (isIceArea && alive(e))
        if (GameObject* ice = e->iceEffect.get()) ice->SetActive(true);
    if (e && stunDuration > 0) e->Stunned(stunDuration);
    if (areaDmg >= 1 && alive(e)) hurt(*e, areaDmg);
    if (MiniBossController* m = o->GetComponent<MiniBossController>();
        m && areaDmg >= 1 && alive(m))
        hurt(*m, areaDmg);
}

void DamageArea::enemyCollisionEnter(GameObject* o) {
    // A damage-over-time area lets repeated contacts through, because the tick at the end of this
    // method depends on them.
    if (!isDot && !firstEntry(o)) return;
    EnemyController* e = o->GetComponent<EnemyController>();
    // A direct hit happens only without a splash radius. With one, the circle query below covers
    // the touched enemy too, and doing both would hurt it twice.
    if (explosiveRadius <= 0 && areaDmg >= 1 && alive(e)) hurt(*e, areaDmg);
    if (isFireArea && alive(e))
        if (GameObject* flame = e->flameEffect.get()) flame->SetActive(true);
    if (pushes())
        StartCoroutine(Knockback(knockbackDuration, knockbackForce, gameObject(), o), "Knockback");
    // A zero stun ends in the next frame and lets the enemy move again.
    if (e) e->Stunned(stunDuration);

    if (explosiveRadius > 0) {
        Physics2D::OverlapCircleAll(transform().position().xy(), explosiveRadius, overlaps_,
                                    Physics2D::AllLayers);
        // An enemy with several colliders in the circle is hit once.
        std::vector<Component*> done;
        // The loop walks a copy, so if a hit leads back into this area and refills overlaps_, the
        // iteration stays valid.
        const std::vector<Collider2D*> inside = overlaps_;
        for (Collider2D* c : inside) {
            GameObject* near = c ? c->gameObject() : nullptr;
            if (!near || near->pendingDestroy()) continue;
            EnemyController* ne = near->GetComponent<EnemyController>();
            MiniBossController* nm = near->GetComponent<MiniBossController>();
            // An object carrying both controllers is keyed by its EnemyController and so handled
            // once, with each living controller taking the damage.
            Component* key = ne ? static_cast<Component*>(ne) : nm;
            if (!key || std::find(done.begin(), done.end(), key) != done.end()) continue;
            done.push_back(key);
            if (alive(ne)) hurt(*ne, areaDmg);
            if (alive(nm)) hurt(*nm, areaDmg);
        }
    }

    if (!isDot) return;
    // A contact that comes before the tick is due only takes one frame delta off the wait.
    if (dmgDuration > 0) {
        dmgDuration -= Time::deltaTime();
        return;
    }
    if (alive(e)) {
        e->DamageEnemy(areaDmg);
        e->Stunned(stunDuration);
        dmgDuration = dmgSeconds_;
        e->DamagePop(areaDmg);
    }
    if (MiniBossController* m = o->GetComponent<MiniBossController>(); alive(m)) {
        m->DamageEnemy(areaDmg);
        dmgDuration = dmgSeconds_;
        m->DamagePop(areaDmg);
    }
}

void DamageArea::bossTriggerEnter(GameObject* o) {
    BossController* b = o->GetComponentInParent<BossController>();
    // firstEntry comes last so that a boss turned away by the other tests is not recorded as hit.
    if (areaDmg < 1 || !alive(b) || !firstEntry(b->gameObject())) return;
    b->TakeDamage(areaDmg);
    b->DamagePop(areaDmg);
}

void DamageArea::bossCollisionEnter(GameObject* o) {
    if (BossController* b = o->GetComponentInParent<BossController>(); alive(b))
        b->TakeDamage(areaDmg);
    // The splash is left to areas that are not the player's and have a radius. It finds bosses by
    // a controller on the collider's own object, and done limits each to one splash hit.
    if (isPlayer || explosiveRadius <= 0) return;
    Physics2D::OverlapCircleAll(transform().position().xy(), explosiveRadius, overlaps_,
                                Physics2D::AllLayers);
    std::vector<BossController*> done;
    const std::vector<Collider2D*> inside = overlaps_;
    for (Collider2D* c : inside) {
        BossController* nb = c ? c->gameObject()->GetComponent<BossController>() : nullptr;
        if (!alive(nb) || std::find(done.begin(), done.end(), nb) != done.end()) continue;
        done.push_back(nb);
        nb->TakeDamage(areaDmg);
        nb->DamagePop(areaDmg);
    }
}

Routine DamageArea::Knockback(float duration, float force, Ref<GameObject> from,
                              Ref<GameObject> enemy) {
    GameObject* f = from.get();
    GameObject* e = enemy.get();
    if (f && e) {
        // A fresh budget for each call gives every enemy the full push, unlike the shared timer1_
        // used for the player and companions.
        float used = 0;
        DamagePlayer::Push(e->GetComponent<Rigidbody2D>(), f->transform().position(),
                           e->transform().position(), force, duration, used);
    }
    co_await NextFrame();
}

MD_REGISTER_COMPONENT(DamageArea)

}  // namespace md
