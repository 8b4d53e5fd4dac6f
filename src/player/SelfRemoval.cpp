/*
 * Lets objects take themselves out of the scene, each on its own condition: a timer, a boss or
 * tagged object coming near, the player's or boss's health reaching zero, a missing child, a
 * Raccoon dash or an animation state. The conditions are polled each frame in Update, except the
 * animation one, which acts once when its state is entered. Nearness is measured between
 * positions, not by physics contacts. The shared inputs are the live player, health and boss
 * instances, and each is tested for null before use.
 */
#include "player/SelfRemoval.h"

#include "bosses/BossController.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "player/PlayerController.h"
#include "player/PlayerHealth.h"

namespace md {

// Copies the parent's position only, so any offset from it is lost while rotation stays as it was.
// With playerObj set, a Raccoon's running dash (dashCounter above 0) removes the object.
void FollowParent::Update() {
    if (Transform* parent = transform().parent()) transform().setPosition(parent->position());
    PlayerController* p = PlayerController::instance.get();
    if (playerObj && p && p->isRaccoon && p->dashCounter > 0) Destroy(gameObject());
}

// An unset childObject counts the same as a destroyed one, so it must be assigned before the first
// Update.
void DestroyParent::Update() {
    if (!childObject) Destroy(gameObject());
}

void DestroyOnTime::describe(ClassBuilder<DestroyOnTime>& b) {
    b.field("countDown", &DestroyOnTime::countDown)
        .field("breakRange", &DestroyOnTime::breakRange)
        .field("breakRange2", &DestroyOnTime::breakRange2)
        .field("Timer", &DestroyOnTime::Timer)
        .field("Effect", &DestroyOnTime::Effect)
        .field("breakEffect", &DestroyOnTime::breakEffect)
        .field("Enemy", &DestroyOnTime::Enemy)
        .field("bossParts", &DestroyOnTime::bossParts)
        .field("Deactivate", &DestroyOnTime::Deactivate)
        .field("breakTouch", &DestroyOnTime::breakTouch)
        .field("randomSpawn", &DestroyOnTime::randomSpawn)
        .field("matchScale", &DestroyOnTime::matchScale)
        .field("delWithPlayer", &DestroyOnTime::delWithPlayer)
        .field("isSummon", &DestroyOnTime::isSummon)
        .op("CreateEffect", &DestroyOnTime::CreateEffect);
}

void DestroyOnTime::Start() {
    // Whatever Timer held before is overwritten; countDown is the value to set.
    Timer = countDown;
    if (!breakTouch) return;
    // Parts are gathered once, so one that appears later neither breaks this object nor has its
    // collision ignored.
    bossParts.clear();
    for (GameObject* part : FindGameObjectsWithTag("Boss Part")) bossParts.emplace_back(part);
    // The breakable is not knocked about by what is meant to break it.
    BoxCollider2D* box = GetComponent<BoxCollider2D>();
    // Without a box there is no collision to ignore, but the distance test in Update still works
    // because bossParts is already filled.
    if (!box) return;
    if (BossController* boss = BossController::instance.get())
        Physics2D::IgnoreCollision(box, boss->GetComponent<CircleCollider2D>(), true);
    for (const Ref<GameObject>& part : bossParts)
        if (GameObject* p = part.get())
            Physics2D::IgnoreCollision(box, p->GetComponent<CircleCollider2D>(), true);
}

void DestroyOnTime::Update() {
    // Timer is not reset on re-activation: a deactivated copy fires again on its first frame.
    Timer -= Time::deltaTime();
    if (Timer <= 0) {
        if (GameObject* fx = Effect.get()) {
            const Vec3 p = transform().position();
            // randomSpawn wins over matchScale when both are set.
            if (randomSpawn) {
                Instantiate(fx, p, Random::Range(0.0f, 180.0f));
            } else if (matchScale) {
                if (GameObject* copy = Instantiate(fx, p, transform().rotation()))
                    copy->transform().setLocalScale(transform().localScale());
            } else {
                Instantiate(fx, p, 0);
            }
        }
        if (Deactivate)
            gameObject()->SetActive(false);
        else
            Destroy(gameObject());
    }
    if (breakTouch) {
        const Vec3 here = transform().position();
        bool broken = false;
        // The boss is measured against breakRange and the parts against breakRange2. The test is
        // strict: with a range of 2, a distance of 1.9 breaks the object and exactly 2 does not.
        if (BossController* boss = BossController::instance.get())
            broken = math::distance(boss->transform().position(), here) < breakRange;
        for (const Ref<GameObject>& part : bossParts)
            if (GameObject* p = part.get(); p && !broken)
                broken = math::distance(p->transform().position(), here) < breakRange2;
        if (broken) {
            // The transform is still read after this call, so the block relies on removal not
            // happening inside Destroy.
            Destroy(gameObject());
            if (GameObject* fx = breakEffect.get())
                Instantiate(fx, transform().position(), transform().rotation());
        }
    }
    if (delWithPlayer)
        if (PlayerHealth* h = PlayerHealth::instance.get(); h && h->currentHealth <= 0)
            Destroy(gameObject());
    if (isSummon)
        if (BossController* boss = BossController::instance.get(); boss && boss->currentHealth <= 0)
            Destroy(gameObject());
}

void DestroyOnTouch::Update() {
    if (!BossController::instance) return;
    FindGameObjectsWithTag("Skeleton", found_);
    const Vec3 here = transform().position();
    for (GameObject* o : found_) {
        const CircleCollider2D* circle = o ? o->GetComponent<CircleCollider2D>() : nullptr;
        if (!circle || !circle->enabled()) continue;
        // Unlike the break ranges, this limit is inclusive, and the circle's radius plays no part
        // in it.
        if (math::distance(o->transform().position(), here) <= kReach) {
            Destroy(gameObject());
            return;
        }
    }
}

// Spawns Effect on request with this object's own rotation, leaving Timer and the object alone.
void DestroyOnTime::CreateEffect() {
    if (GameObject* fx = Effect.get())
        Instantiate(fx, transform().position(), transform().rotation());
}

// Removal is scheduled on entering the state, delayed by its length: a length of 0.5 gives a delay
// of 0.5.
void DestroyOnExit::OnStateEnter(Animator& animator, const AnimatorStateInfo& info, int) {
    Destroy(animator.gameObject(), info.length);
}

MD_REGISTER_COMPONENT(FollowParent)
MD_REGISTER_COMPONENT(DestroyParent)
MD_REGISTER_COMPONENT(DestroyOnTime)
MD_REGISTER_COMPONENT(DestroyOnTouch)
MD_REGISTER_STATE_BEHAVIOUR(DestroyOnExit)

}  // namespace md
