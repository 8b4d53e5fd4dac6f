/*
 * Draws ripples under whatever stands in a puddle: one at once on entry, then more at intervals
 * while contact lasts. Each make flag means that a ripple may be scheduled. OnTriggerStay2D clears
 * the flag as it starts a delay, and the delayed ripple sets it again, so the frequent stay calls
 * do not pile up effects. The player has separate flags for moving and standing, while enemies
 * share one flag and boss parts another.
 */
#include "world/PuddleScript.h"

#include "bosses/MiniBossController.h"
#include "enemies/EnemyController.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "player/PlayerController.h"
#include "run/GameRules.h"

namespace md {

namespace {

constexpr const char* kPlayerTag = "Player";
constexpr const char* kEnemyTag = "Enemy";
constexpr const char* kRipplePartTag = "Ripple Part";

}  // namespace

void PuddleScript::describe(ClassBuilder<PuddleScript>& b) {
    b.field("Effect", &PuddleScript::Effect)
        .field("Effect2", &PuddleScript::Effect2)
        .op("Ripple", &PuddleScript::Ripple)
        .op("Ripple2", &PuddleScript::Ripple2);
}

void PuddleScript::Awake() {
    // Applies to whole layers, so another puddle repeating it changes nothing.
    Physics2D::IgnoreLayerCollision(rules::kPuddleLayer, rules::kPlayerBulletLayer, true);
    Physics2D::IgnoreLayerCollision(rules::kPuddleLayer, rules::kEnemyBulletLayer, true);
}

// Mini bosses are looked for first, so an object with both controllers counts as one. The optional
// flag is cleared before the null check, so the caller gets a defined value even without an enemy.
GameObject* PuddleScript::enemyShadow(GameObject* enemy, bool* isMiniBoss) {
    if (isMiniBoss) *isMiniBoss = false;
    if (!enemy) return nullptr;
    if (MiniBossController* boss = enemy->GetComponent<MiniBossController>()) {
        if (isMiniBoss) *isMiniBoss = true;
        return boss->Shadow.get();
    }
    EnemyController* controller = enemy->GetComponent<EnemyController>();
    return controller ? controller->Shadow.get() : nullptr;
}

// A missing place or effect means no ripple. Callers rely on this and pass on null shadows
// unchecked.
void PuddleScript::rippleAt(GameObject* at, const Ref<GameObject>& effect) {
    if (!at || !effect) return;
    Instantiate(effect.get(), at->transform().position(), at->transform().rotation());
}

void PuddleScript::rippleAtPlayer() {
    PlayerController* player = PlayerController::instance.get();
    SpriteRenderer* shadow = player ? player->theShadow.get() : nullptr;
    rippleAt(shadow ? shadow->gameObject() : nullptr, Effect);
}

void PuddleScript::OnTriggerEnter2D(Collider2D* other) {
    GameObject* o = other ? other->gameObject() : nullptr;
    if (!o) return;
    if (o->CompareTag(kPlayerTag)) {
        makeRipple = makeStillRipple = true;
        rippleAtPlayer();
    } else if (o->CompareTag(kEnemyTag)) {
        makeEnemyRipple = true;
        rippleAt(enemyShadow(o), Effect);
    } else if (o->CompareTag(kRipplePartTag)) {
        makeBossRipple = true;
        rippleAt(o, Effect2);
    }
}

void PuddleScript::OnTriggerStay2D(Collider2D* other) {
    GameObject* o = other ? other->gameObject() : nullptr;
    if (!o) return;
    if (o->CompareTag(kPlayerTag)) {
        PlayerController* player = PlayerController::instance.get();
        Animator* anim = player ? player->anim.get() : nullptr;
        // Without a player or animator this is false, so the standing rhythm is used.
        const bool moving = anim && anim->GetBool("isMoving");
        if (moving && makeRipple) {
            Invoke("Ripple", kMovingPlayerDelay);
            makeRipple = false;
        } else if (!moving && makeStillRipple) {
            Invoke("Ripple2", kStandingPlayerDelay);
            makeStillRipple = false;
        }
    } else if (o->CompareTag(kEnemyTag)) {
        // The flag belongs to the puddle, not to the enemy. With two enemies inside, the first to
        // arrive here takes the turn and the other waits until that ripple has played.
        if (!makeEnemyRipple) return;
        bool miniBoss = false;
        Ref<GameObject> shadow(enemyShadow(o, &miniBoss));
        StartCoroutine(miniBoss ? RippleMiniBoss(shadow) : RippleEnemy(shadow));
        makeEnemyRipple = false;
    } else if (o->CompareTag(kRipplePartTag)) {
        if (!makeBossRipple) return;
        StartCoroutine(RippleBoss(Ref<GameObject>(o)));
        makeBossRipple = false;
    }
}

// The shadow's position is read when the delay ends, so the ripple appears where the player is by
// then.
void PuddleScript::Ripple() {
    rippleAtPlayer();
    makeRipple = true;
}

void PuddleScript::Ripple2() {
    rippleAtPlayer();
    makeStillRipple = true;
}

// The reference is taken by value so that it lives in the coroutine's frame across the wait; a C++
// reference parameter could dangle by then. The flag is set again even when there is no shadow to
// draw at, otherwise later ripples would wait for a new entry.
Routine PuddleScript::rippleLater(Ref<GameObject> at, float delay, bool boss) {
    co_await Wait(delay);
    rippleAt(at.get(), boss ? Effect2 : Effect);
    if (boss)
        makeBossRipple = true;
    else
        makeEnemyRipple = true;
}

// Not a coroutine itself: it returns the routine made by rippleLater, as the two below do, and
// they differ only in delay and in the flag they set again.
Routine PuddleScript::RippleEnemy(Ref<GameObject> Shadow) {
    return rippleLater(Shadow, kEnemyDelay, false);
}

Routine PuddleScript::RippleMiniBoss(Ref<GameObject> Shadow) {
    return rippleLater(Shadow, kMiniBossDelay, false);
}

Routine PuddleScript::RippleBoss(Ref<GameObject> Shadow) {
    return rippleLater(Shadow, kBossPartDelay, true);
}

MD_REGISTER_COMPONENT(PuddleScript)

}  // namespace md
