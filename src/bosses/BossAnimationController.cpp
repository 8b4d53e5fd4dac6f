/*
 * Links a boss's logic to its animator and lets named operations act back on the scene. Request
 * flags raised on the controller become animator triggers in Update, while the operations
 * registered in describe spawn effects, steer the follower, shake the camera, play sounds and
 * change sprite order. They find the boss and the follower through shared instances that may be
 * empty, so each step checks its target and does nothing without it. A second component handles a
 * charge-up: it counts down while its body is shown, then hides the body and spawns a blast.
 */
#include "bosses/BossAnimationController.h"

#include "bosses/BossController.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "player/CameraController.h"
#include "player/FollowPlayer.h"
#include "player/SelfRemoval.h"

namespace md {

// Each Start overwrites its type's instance, so with several alive at once the one that started
// last is found.
Ref<BossAnimationController> BossAnimationController::instance;
Ref<ChargingEffect> ChargingEffect::instance;

namespace {

constexpr int kGunLayerOrder = 7;
constexpr int kLiftedOrder = 7;
constexpr int kShownBodyOrder = 2;

// Entry n - 1 belongs to request flag n, so this list and the one in attackRequest must keep the
// same order and length.
const char* const kAttackTriggers[] = {"Attack1", "Attack2", "Attack3", "Attack4", "Attack5",
                                       "Attack6", "Attack7", "Attack8", "Attack9", "Attack10"};

// An index outside the list gives null, as does an empty slot, so a boss may have fewer effects
// than there are attacks.
GameObject* entry(const std::vector<Ref<GameObject>>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size())
               ? list[static_cast<std::size_t>(index)].get()
               : nullptr;
}

// Points count from 1 while effects count from 0, so callers must not mix the two; a number
// outside 1 to 7 gives null.
GameObject* effectPoint(const BossController& boss, int n) {
    const Ref<GameObject>* points[] = {&boss.effectPoint1, &boss.effectPoint2, &boss.effectPoint3,
                                       &boss.effectPoint4, &boss.effectPoint5, &boss.effectPoint6,
                                       &boss.effectPoint7};
    return n >= 1 && n <= 7 ? points[n - 1]->get() : nullptr;
}

// The copy takes the point's place and rotation at this moment but is not attached to it; follow
// is the variant that attaches.
void spawnOn(GameObject* effect, GameObject* point) {
    if (effect && point)
        Instantiate(effect, point->transform().position(), point->transform().rotation());
}

}  // namespace

void BossAnimationController::describe(ClassBuilder<BossAnimationController>& b) {
    b.field("anim", &BossAnimationController::anim)
        .field("isAttack1", &BossAnimationController::isAttack1)
        .field("isAttack2", &BossAnimationController::isAttack2)
        .field("isAttack3", &BossAnimationController::isAttack3)
        .field("isAttack4", &BossAnimationController::isAttack4)
        .field("isAttack5", &BossAnimationController::isAttack5)
        .field("isAttack6", &BossAnimationController::isAttack6)
        .field("isAttack7", &BossAnimationController::isAttack7)
        .field("isAttack8", &BossAnimationController::isAttack8)
        .field("isAttack9", &BossAnimationController::isAttack9)
        .field("isAttack10", &BossAnimationController::isAttack10)
        .field("phaseSwitch", &BossAnimationController::phaseSwitch)
        .field("Idle1", &BossAnimationController::Idle1)
        .field("Idle2", &BossAnimationController::Idle2)
        .field("isClone", &BossAnimationController::isClone)
        .field("noMoving", &BossAnimationController::noMoving)
        .field("camera", &BossAnimationController::camera)
        .field("feetStomp", &BossAnimationController::feetStomp)
        .field("Audio1", &BossAnimationController::Audio1)
        .field("Audio2", &BossAnimationController::Audio2)
        .field("object1", &BossAnimationController::object1)
        .field("object2", &BossAnimationController::object2)
        .field("ogSortOrder", &BossAnimationController::ogSortOrder)
        .field("ogSortName", &BossAnimationController::ogSortName)
        .field("playMovingSound", &BossAnimationController::playMovingSound)
        .op("attack1Effect", &BossAnimationController::attack1Effect)
        .op("attack2Effect", &BossAnimationController::attack2Effect)
        .op("attack3Effect", &BossAnimationController::attack3Effect)
        .op("attack4Effect", &BossAnimationController::attack4Effect)
        .op("attack5Effect", &BossAnimationController::attack5Effect)
        .op("attack6Effect", &BossAnimationController::attack6Effect)
        .op("attack7Effect", &BossAnimationController::attack7Effect)
        .op("doubleEffect1", &BossAnimationController::doubleEffect1)
        .op("attack1Follow", &BossAnimationController::attack1Follow)
        .op("attack2Follow", &BossAnimationController::attack2Follow)
        .op("attack3Follow", &BossAnimationController::attack3Follow)
        .op("attack5Follow", &BossAnimationController::attack5Follow)
        .op("targetPlayer", &BossAnimationController::targetPlayer)
        .op("stopChasing", &BossAnimationController::stopChasing)
        .op("returnToPoint", &BossAnimationController::returnToPoint)
        .op("adjustPos", &BossAnimationController::adjustPos)
        .op("ReleaseCharge", &BossAnimationController::ReleaseCharge)
        .op("ShakeCamera", &BossAnimationController::ShakeCamera)
        .op("ShakeCamera2", &BossAnimationController::ShakeCamera2)
        .op("SpawnOnPlayer", &BossAnimationController::SpawnOnPlayer)
        .op("EndStartAnimation", &BossAnimationController::EndStartAnimation)
        .op("switchDone", &BossAnimationController::switchDone)
        .op("playDashSound", &BossAnimationController::playDashSound)
        .op("playSound1", &BossAnimationController::playSound1)
        .op("StompSound", &BossAnimationController::StompSound)
        .op("DestroyBar", &BossAnimationController::DestroyBar)
        .op("SortGunLayer", &BossAnimationController::SortGunLayer)
        .op("GoOverPlayer", &BossAnimationController::GoOverPlayer)
        .op("ResetLayer", &BossAnimationController::ResetLayer);
}

// Hands out the flag itself rather than its value, so that Update can clear it through the
// pointer. Numbers outside 1 to 10 give null; the loop in Update stays inside that range and so
// needs no check.
bool* BossAnimationController::attackRequest(int number) {
    bool* flags[] = {&isAttack1, &isAttack2, &isAttack3, &isAttack4, &isAttack5,
                     &isAttack6, &isAttack7, &isAttack8, &isAttack9, &isAttack10};
    return number >= 1 && number <= 10 ? flags[number - 1] : nullptr;
}

void BossAnimationController::Start() {
    instance = this;
    // Replaces any camera set through the described field, so the tagged object decides which
    // camera shakes.
    camera = CameraController::of(FindWithTag("MainCamera"));
    playMovingSound = true;
}

void BossAnimationController::Update() {
    Animator* a = anim.get();
    for (int n = 1; n <= 10; ++n) {
        bool* request = attackRequest(n);
        // A request is good for one trigger. The flag is cleared even without an animator, so such
        // a request is lost, not kept for later. Several flags raised in the same frame each set
        // their own trigger.
        if (!*request) continue;
        if (a) a->SetTrigger(kAttackTriggers[n - 1]);
        *request = false;
    }
    if (phaseSwitch) {
        if (a) a->SetTrigger("phaseSwitch");
        phaseSwitch = false;
    }
    // These are states, not requests: the flags stay set and the bool is raised again every frame.
    // Clearing a flag does not lower the animator's bool.
    if (a && Idle1) a->SetBool("Idle1", true);
    if (a && Idle2) a->SetBool("Idle2", true);
}

// Looked up on every call, since the instance can change or be empty; callers must check for null.
BossController* BossAnimationController::boss() const {
    return BossController::instance.get();
}

// Attacks 1 to 4 may come in two looks: with an alternative set, each array about half the time.
void BossAnimationController::attackEffect(int k) {
    BossController* b = boss();
    if (!b) return;
    const std::vector<Ref<GameObject>>* list = &b->Effects;
    // The random draw is made only when the alternative set has an entry for this attack. Swapping
    // the two conditions would use up a draw for bosses without one and shift later random
    // results.
    if (entry(b->Effects2, k) && Random::Range(0, 2) == 0) list = &b->Effects2;
    // The attack index picks both ends: k = 2 takes effect entry 2 and places it on point 3.
    spawnOn(entry(*list, k), effectPoint(*b, k + 1));
}

// For attacks whose effect and point don't pair up by number. It uses the main set only, with no
// random look.
void BossAnimationController::spawnAt(int effect, int point) {
    if (BossController* b = boss()) spawnOn(entry(b->Effects, effect), effectPoint(*b, point));
}

void BossAnimationController::doubleEffect1() {
    BossController* b = boss();
    if (!b) return;
    // The same effect goes on two points at once, such as both hands of one blow; the alternative
    // set is not consulted.
    spawnOn(entry(b->Effects, 0), effectPoint(*b, 1));
    spawnOn(entry(b->Effects, 0), effectPoint(*b, 2));
}

// A copy that rides on its point, so the effect moves with the boss's limb.
void BossAnimationController::follow(int effect, int point) {
    BossController* b = boss();
    if (!b) return;
    GameObject* fx = entry(b->Effects, effect);
    GameObject* at = effectPoint(*b, point);
    if (fx && at)
        Instantiate(fx, at->transform().position(), at->transform().rotation(), &at->transform());
}

// This and the next two operations form a cycle of chase, halt and return. Each clears the flag
// raised by the step before it, so in that order only one of the three is set at a time. Called
// out of order, an older flag stays up: this one, for example, leaves Stop as it is.
void BossAnimationController::targetPlayer() {
    if (FollowPlayer* f = FollowPlayer::instance.get()) {
        f->Return = false;
        f->Follow = true;
    }
}

void BossAnimationController::stopChasing() {
    if (FollowPlayer* f = FollowPlayer::instance.get()) {
        f->Follow = false;
        f->Stop = true;
    }
}

void BossAnimationController::returnToPoint() {
    if (FollowPlayer* f = FollowPlayer::instance.get()) {
        f->Stop = false;
        f->Return = true;
    }
}

void BossAnimationController::adjustPos() {
    FollowPlayer* f = FollowPlayer::instance.get();
    BossController* b = boss();
    if (!f || !b || b->partPoints.empty()) return;
    GameObject* home = b->partPoints.front().get();
    // Only the height decides whether the follower has strayed, and by exact comparison: with a
    // start height of 3, a y of 3.01 moves it, while a sideways offset at y = 3 does not. The
    // target is the first part point, not startPoint itself.
    if (home && f->transform().position().y != f->startPoint.y)
        f->transform().setPosition(home->transform().position());
}

void BossAnimationController::ReleaseCharge() {
    if (BossController* b = boss()) b->ReleaseCharge();
}

void BossAnimationController::ShakeCamera() {
    // The camera is looked up in Start, so a shake asked for before that has no effect unless the
    // field was already filled.
    if (CameraController* c = camera.get()) c->camShake();
}

void BossAnimationController::ShakeCamera2() {
    if (CameraController* c = camera.get()) c->weakCamShake();
}

// The boss found on this object or below it; the scene's boss otherwise.
void BossAnimationController::EndStartAnimation() {
    BossController* b = GetComponentInChildren<BossController>(true);
    if (!b) b = boss();
    if (!b) return;
    b->endStartAnim = true;
    // From here on each part is optional by itself: a missing sprite, arm, weapon or shadow skips
    // its own step and the rest still run.
    if (SpriteRenderer* body = b->theBody.get()) {
        body->setEnabled(true);
        body->sortingLayer = "Player";
        body->sortingOrder = kShownBodyOrder;
    }
    b->rangeFromPlayer = 100;
    if (CircleCollider2D* circle = b->GetComponentInChildren<CircleCollider2D>(true))
        circle->setOffset({0, 0});
    if (GameObject* arm = b->gunArm.get())
        if (SpriteRenderer* sr = arm->GetComponentInChildren<SpriteRenderer>(true))
            sr->setEnabled(true);
    // Only the first weapon is made visible; the others keep the state they have.
    if (!b->weapons.empty())
        if (GameObject* w = b->weapons.front().get())
            if (SpriteRenderer* sr = w->GetComponentInChildren<SpriteRenderer>(true))
                sr->setEnabled(true);
    if (SpriteRenderer* shadow = b->theShadow.get()) shadow->setEnabled(true);
    if (GameObject* parts = b->Parts.get()) {
        // Only the depth is reset; the parts keep their x and y offset from the parent.
        Vec3 p = parts->transform().localPosition();
        p.z = 0;
        parts->transform().setLocalPosition(p);
    }
}

void BossAnimationController::switchDone() {
    // This is the boss's own flag. The controller's flag of the same name is cleared in Update as
    // soon as the trigger is sent, so the boss's flag is the one that lasts until this call.
    if (BossController* b = boss()) b->phaseSwitch = false;
}

// Once per gliding step: the boss sets the flag again when the step ends.
void BossAnimationController::playDashSound() {
    // Without a sound to play the flag is left up, so it is used up only by a sound that was
    // really requested.
    if (!playMovingSound || !Audio1) return;
    sound(Audio1);
    playMovingSound = false;
}

void BossAnimationController::playSound1() {
    sound(Audio2);
}

void BossAnimationController::StompSound() {
    sound(feetStomp);
}

// A sound is an object that gets copied into the scene at this object's place. The copy is not
// attached, so it does not move along with the boss.
void BossAnimationController::sound(const Ref<GameObject>& carrier) {
    if (GameObject* s = carrier.get())
        Instantiate(s, transform().position(), transform().rotation());
}

void BossAnimationController::DestroyBar() {
    BossController* b = boss();
    GameObject* barrier = b ? b->exitBarrier.get() : nullptr;
    if (!barrier) return;
    // A barrier without this timer component is left standing, because the timer is the only means
    // used here to remove it.
    if (DestroyOnTime* timer = barrier->GetComponent<DestroyOnTime>()) {
        timer->setEnabled(true);
        timer->countDown = 0;
        // The barrier goes on its timer's next frame, whether or not the timer ran before.
        timer->Timer = 0;
    }
}

void BossAnimationController::SortGunLayer() {
    BossController* b = GetComponentInChildren<BossController>(true);
    if (!b) b = boss();
    // Only the order changes, from the 2 that EndStartAnimation sets to 7; the sorting layer stays
    // the same. Nothing in this controller lowers it again except another EndStartAnimation.
    if (SpriteRenderer* body = b ? b->theBody.get() : nullptr) body->sortingOrder = kGunLayerOrder;
}

void BossAnimationController::GoOverPlayer() {
    // The first sprite is required because its layer and order are what gets saved; without it the
    // second is not lifted either.
    SpriteRenderer* one = object1.get();
    if (!one) return;
    // Saved before the loop overwrites them. Each lift needs a ResetLayer before the next one: a
    // second lift in a row would save "Player" and 7 as the values to go back to.
    ogSortName = one->sortingLayer;
    ogSortOrder = one->sortingOrder;
    for (SpriteRenderer* sr : {one, object2.get()}) {
        if (!sr) continue;
        sr->sortingLayer = "Player";
        sr->sortingOrder = kLiftedOrder;
    }
}

// Both sprites go back to where object1 was: they were lifted together.
void BossAnimationController::ResetLayer() {
    // If nothing was lifted before, the values set through the described fields are applied.
    for (SpriteRenderer* sr : {object1.get(), object2.get()}) {
        if (!sr) continue;
        sr->sortingLayer = ogSortName;
        sr->sortingOrder = ogSortOrder;
    }
}

// ---- charge-up ----

void ChargingEffect::describe(ClassBuilder<ChargingEffect>& b) {
    b.field("theBody", &ChargingEffect::theBody)
        .field("blastEffect", &ChargingEffect::blastEffect)
        .field("isTimed", &ChargingEffect::isTimed)
        .field("hasDelay", &ChargingEffect::hasDelay)
        .field("destroy", &ChargingEffect::destroy)
        .field("isEnemy", &ChargingEffect::isEnemy)
        .field("chargeTime", &ChargingEffect::chargeTime)
        .field("chargeSeconds", &ChargingEffect::chargeSeconds)
        .op("CreateBlast", &ChargingEffect::CreateBlast)
        .op("BodySetActive", &ChargingEffect::BodySetActive)
        .op("Delay", &ChargingEffect::Delay);
}

void ChargingEffect::Start() {
    instance = this;
    // Starts with a full charge, whatever value the described field brought in.
    chargeSeconds = chargeTime;
}

void ChargingEffect::Update() {
    GameObject* body = theBody.get();
    // A hidden body pauses the countdown without resetting it, and an untimed charge blasts only
    // when an operation is called.
    if (!isTimed || !body || !body->activeSelf()) return;
    chargeSeconds -= Time::deltaTime();
    if (chargeSeconds > 0) return;
    // With a delay the body stays shown until Delay runs, and the countdown refilled below is
    // already running in the meantime.
    if (hasDelay)
        Invoke("Delay", kBlastDelay);
    else
        CreateBlast();
    chargeSeconds = chargeTime;
}

void ChargingEffect::blast() {
    // Hiding the body is also what holds back the next timed charge, since Update counts only
    // while it is active.
    SetActive(theBody, false);
    if (GameObject* fx = blastEffect.get())
        Instantiate(fx, transform().position(), transform().rotation());
}

void ChargingEffect::CreateBlast() {
    blast();
    // Removes the whole object, not just the body, so it can't be charged again. Timed blasts
    // without a delay come through here too.
    if (destroy) Destroy(gameObject());
}

// The delayed blast of a timed charge: the charge object stays for its next charge.
void ChargingEffect::Delay() {
    blast();
}

void ChargingEffect::BodySetActive() {
    SetActive(theBody, true);
}

MD_REGISTER_COMPONENT(BossAnimationController)
MD_REGISTER_COMPONENT(ChargingEffect)

}  // namespace md
