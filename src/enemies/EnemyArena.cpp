#include "enemies/EnemyArena.h"

#include "enemies/EnemyController.h"
#include "engine/core/Engine.h"
#include "engine/pathfinding/PathComponents.h"

namespace md {

void DestroyAfter::Start() {
    md::Destroy(gameObject(), seconds);
}

namespace {

EnemyController* enemyNamed(const char* name) {
    for (GameObject* o : Engine::get().objects())
        if (o && !o->isTemplate() && !o->pendingDestroy() && o->name == name)
            if (auto* e = o->GetComponent<EnemyController>()) return e;
    return nullptr;
}

void hit(const char* name, int damage, bool crit) {
    EnemyController* e = enemyNamed(name);
    if (!e || e->health <= 0) return;
    e->DamageEnemy(damage);
    if (crit)
        e->DamagePop2(damage);
    else
        e->DamagePop(damage);
}

}  // namespace

void EnemyArenaScript::Start() {
    // The arena has no level session to scan the grid for the path walkers.
    if (PathGrid* grid = PathGrid::active.get()) grid->Scan();
}

void EnemyArenaScript::Update() {
    clock_ += Time::deltaTime();
    if (step_ == 0 && clock_ >= hitAt) {
        hit("Skeleton", 20, true);
        hit("Beetle", 35, false);
        if (EnemyController* crab = enemyNamed("Crab")) crab->Stunned(2);  // immune: keeps going
        if (EnemyController* molerat = enemyNamed("MoleRat")) molerat->Stunned(1.5f);
        if (EnemyController* ghost = enemyNamed("Ghost"))
            if (GameObject* ice = ghost->iceEffect.get()) ice->SetActive(true);
        if (EnemyController* spider = enemyNamed("Spider"))
            if (GameObject* flame = spider->flameEffect.get()) flame->SetActive(true);
        ++step_;
    } else if (step_ == 1 && clock_ >= hitAt + 1) {
        hit("Slime", 1000, false);
        hit("Barrel", 1000, false);
        hit("Spitter", 1000, true);
        ++step_;
    } else if (step_ == 2 && clock_ >= hitAt + 3) {
        // The pillar leaves the rat gunner's sight box, so it walks on; the centipede's head
        // dies and its segments turn grey.
        for (GameObject* o : Engine::get().objects())
            if (o && !o->isTemplate() && o->name == "Pillar")
                o->transform().setPosition({11.5f, 5});
        hit("Centipede Head", 1000, false);
        ++step_;
    }
}

MD_REGISTER_COMPONENT(DestroyAfter)
MD_REGISTER_COMPONENT(EnemyArenaScript)

}  // namespace md
