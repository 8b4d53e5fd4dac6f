/*
 * Creates attack objects on timers that run on frame time. Two components count down in Update and
 * then instantiate their template: one at a target, refilling its timer, the other at its own
 * position without refilling. The third spawns nothing itself; from Awake it schedules a call that
 * raises a flag on the player.
 */
#include "enemies/Spawners.h"

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "player/DecoyController.h"
#include "player/PlayerController.h"
#include "weapons/PlayerBullet.h"

namespace md {

Ref<DoubleSpawn> DoubleSpawn::instance;

void SpawnOnTarget::describe(ClassBuilder<SpawnOnTarget>& b) {
    b.field("Enemy", &SpawnOnTarget::Enemy)
        .field("Player", &SpawnOnTarget::Player)
        .field("Length", &SpawnOnTarget::Length)
        .field("Timer", &SpawnOnTarget::Timer)
        .field("spawnObject", &SpawnOnTarget::spawnObject);
}

void SpawnOnTarget::Start() {
    Timer = Length;
}

void SpawnOnTarget::Update() {
    if (!Enemy) return;
    // The countdown stands still while `Enemy` is false, since the check above returns first. The
    // frame that takes the timer to 0 or below still returns here, so the spawn comes one frame
    // later.
    if (Timer > 0) {
        Timer -= Time::deltaTime();
        return;
    }
    Timer = Length;
    GameObject* target = DecoyController::active();
    if (!target)
        if (PlayerController* p = PlayerController::instance.get()) target = p->gameObject();
    if (target) Instantiate(spawnObject.get(), target->transform().position(), 0);
}

void SpawnOnTime::describe(ClassBuilder<SpawnOnTime>& b) {
    b.field("countDown", &SpawnOnTime::countDown)
        .field("timer", &SpawnOnTime::timer)
        .field("Effect", &SpawnOnTime::Effect)
        .field("breakEffect", &SpawnOnTime::breakEffect)
        .field("randomSpawn", &SpawnOnTime::randomSpawn)
        .field("isBullet", &SpawnOnTime::isBullet);
}

void SpawnOnTime::Start() {
    timer = countDown;
}

void SpawnOnTime::Update() {
    timer -= Time::deltaTime();
    GameObject* fx = Effect.get();
    if (timer > 0 || !fx) return;
    const Vec3 at = transform().position();
    if (randomSpawn) {
        Instantiate(fx, at, Random::Range(0.0f, 180.0f));
        return;
    }
    // A random spawn has already returned above, so the flag is cleared only for effects spawned
    // unturned.
    if (isBullet)
        if (auto* bullet = GetComponent<PlayerBullet>()) bullet->isExplodePlus = false;
    Instantiate(fx, at, 0);
}

void DoubleSpawn::describe(ClassBuilder<DoubleSpawn>& b) {
    b.field("effects", &DoubleSpawn::effects).op("CanShoot", &DoubleSpawn::CanShoot);
}

void DoubleSpawn::Awake() {
    instance = this;
    Invoke("CanShoot", 0.1f);
}

void DoubleSpawn::CanShoot() {
    if (PlayerController* p = PlayerController::instance.get()) p->canSpawnEffect = true;
}

MD_REGISTER_COMPONENT(SpawnOnTarget)
MD_REGISTER_COMPONENT(SpawnOnTime)
MD_REGISTER_COMPONENT(DoubleSpawn)

}  // namespace md
