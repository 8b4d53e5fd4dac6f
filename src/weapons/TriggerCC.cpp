/*
 * Deals periodic damage to touching enemies and stops those that collide with an ice zone. For a
 * burn, the frame update runs the countdown and opens a tick, and the stay hooks then spend it on
 * whatever is in contact. The enter hooks work apart from that: they advance or spend the same
 * countdown on first contact, whether or not a burn tick is open. Both paths share `dmgDuration`,
 * and each puts it back to `dmgSeconds` after damage.
 */
#include "weapons/TriggerCC.h"

#include "bosses/MiniBossController.h"
#include "enemies/EnemyController.h"
#include "engine/core/Math.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "player/PlayerController.h"

namespace md {

Ref<TriggerCC> TriggerCC::instance;

void TriggerCC::describe(ClassBuilder<TriggerCC>& b) {
    b.field("knockbackForce", &TriggerCC::knockbackForce)
        .field("knockbackDuration", &TriggerCC::knockbackDuration)
        .field("stunDuration", &TriggerCC::stunDuration)
        .field("dmgDuration", &TriggerCC::dmgDuration)
        .field("Duration", &TriggerCC::Duration)
        .field("timer1", &TriggerCC::timer1)
        .field("dmgSeconds", &TriggerCC::dmgSeconds)
        .field("isDot", &TriggerCC::isDot)
        .field("isTrigger", &TriggerCC::isTrigger)
        .field("isFireCC", &TriggerCC::isFireCC)
        .field("isIceCC", &TriggerCC::isIceCC)
        .field("ccDmg", &TriggerCC::ccDmg)
        .field("dmgEnemy", &TriggerCC::dmgEnemy)
        .op("DamageEnemy", &TriggerCC::DamageEnemy);
}

void TriggerCC::Start() {
    instance = this;
    // dmgDuration is both the configured interval and the running countdown, so it is copied
    // before anything counts it down. Whatever dmgSeconds held before is replaced.
    dmgSeconds = dmgDuration;
}

void TriggerCC::Update() {
    if (!isDot || Duration <= 0) return;
    Duration -= Time::deltaTime();
    if (!isFireCC) return;
    // With an interval of 0.5 and frames of 0.25 s, two frames bring the countdown to 0 and the
    // third opens a tick. If nothing is touched the countdown stays there and each later frame
    // opens the tick again; a hit restores 0.5, and the next frame closes it.
    if (dmgDuration > 0) {
        dmgEnemy = false;
        dmgDuration -= Time::deltaTime();
    } else {
        StartCoroutine(DamageEnemy());
    }
}

Routine TriggerCC::DamageEnemy() {
    // Forgetting who was hurt is what lets the same enemy be hurt again in the new tick. Nothing
    // follows the wait: closing the tick is left to Update.
    hurtThisTick_.clear();
    dmgEnemy = true;
    co_await NextFrame();
}

int TriggerCC::zoneDamage() const {
    PlayerController* pc = PlayerController::instance.get();
    const float bonus = pc ? pc->playerDamage * float(ccDmg) : 0.f;
    // The bonus is rounded before it is added: ccDmg 5 with playerDamage 0.5 gives 2.5, which
    // rounds half to even to 2, so 7 in all.
    return ccDmg + int(math::roundHalfEven(bonus));
}

bool TriggerCC::hurt(GameObject* o) {
    if (EnemyController* enemy = o->GetComponent<EnemyController>()) {
        const int amount = zoneDamage();
        enemy->DamageEnemy(amount);
        enemy->DamagePop(amount);
        return true;
    }
    if (MiniBossController* boss = o->GetComponent<MiniBossController>()) {
        boss->DamageEnemy(ccDmg);
        boss->DamagePop(ccDmg);
        return true;
    }
    return false;
}

namespace {

GameObject* enemyObject(GameObject* o) {
    // Both contact paths pass through this filter, so a mini boss is hurt only if its object is
    // tagged "Enemy" too.
    return o && o->CompareTag("Enemy") ? o : nullptr;
}

}  // namespace

// The first contact: a tick when the interval has run out, else the interval counts down.
void TriggerCC::tickOnEnter(GameObject* other, bool freeze) {
    GameObject* o = enemyObject(other);
    if (!o) return;
    if (isDot) {
        if (dmgDuration > 0) {
            // Without isFireCC the frame update never lowers this countdown, so there it moves by
            // one frame's time per entering contact.
            dmgDuration -= Time::deltaTime();
        } else {
            hurt(o);
            dmgDuration = dmgSeconds;
        }
    }
    if (freeze && isIceCC)
        if (EnemyController* enemy = o->GetComponent<EnemyController>()) enemy->canMove = false;
}

// An open tick hurts what the zone is touching, each enemy once: an enemy touches with each of
// its colliders, and at a low frame rate a tick spans several physics steps, yet a burn deals
// one tick of damage per interval.
void TriggerCC::tickWhileOpen(GameObject* other) {
    GameObject* o = enemyObject(other);
    if (!o || !dmgEnemy) return;
    for (const Ref<GameObject>& done : hurtThisTick_)
        if (done.get() == o) return;
    // An object with neither component is not recorded and leaves the countdown alone, so it
    // cannot use up the tick.
    if (!hurt(o)) return;
    hurtThisTick_.emplace_back(o);
    // This does not close the tick: dmgEnemy stays set until the next Update, so other enemies
    // touched before then are hurt as well.
    dmgDuration = dmgSeconds;
}

void TriggerCC::OnCollisionEnter2D(const Collision2D& collision) {
    tickOnEnter(collision.gameObject, true);
}

void TriggerCC::OnCollisionStay2D(const Collision2D& collision) {
    tickWhileOpen(collision.gameObject);
}

void TriggerCC::OnTriggerEnter2D(Collider2D* other) {
    tickOnEnter(other ? other->gameObject() : nullptr, false);
}

void TriggerCC::OnTriggerStay2D(Collider2D* other) {
    tickWhileOpen(other ? other->gameObject() : nullptr);
}

MD_REGISTER_COMPONENT(TriggerCC)

}  // namespace md
