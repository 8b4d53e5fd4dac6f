/*
 * Puts enemies at a den's own position, picked from two template lists. Start draws one index into
 * commonSpawn and, unless realTime is set, spawns once through SpawnEnemy. A realTime den is
 * driven by Update, which opens it when the player is near and then takes turns with the
 * StartSpawn coroutine: delaySpawn is 1 when the next wait may begin and 0 while one is pending.
 */
#include "run/SpawnManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "player/PlayerController.h"

namespace md {

namespace {
constexpr int kAlwaysElite = 100;
}  // namespace

void SpawnManager::describe(ClassBuilder<SpawnManager>& b) {
    b.field("anim", &SpawnManager::anim)
        .field("spawnElite", &SpawnManager::spawnElite)
        .field("spawnNormal", &SpawnManager::spawnNormal)
        .field("realTime", &SpawnManager::realTime)
        .field("startTime", &SpawnManager::startTime)
        .field("commonSpawn", &SpawnManager::commonSpawn)
        .field("rareSpawn", &SpawnManager::rareSpawn)
        .field("eliteSpawnPercent", &SpawnManager::eliteSpawnPercent)
        .field("spawnTime", &SpawnManager::spawnTime)
        .op("SpawnEnemy", &SpawnManager::SpawnEnemy)
        .op("StartSpawn", &SpawnManager::StartSpawn);
}

void SpawnManager::Start() {
    realTimeRandom = Random::Range(0, static_cast<int>(commonSpawn.size()));
    if (!realTime) SpawnEnemy();
}

void SpawnManager::SpawnEnemy() {
    const int a = Random::Range(0, 100);
    // The draw runs from 0 to 99, so an eliteSpawnPercent of 30 makes 0 to 29 elite, 30 cases in
    // 100.
    const bool elite = a < eliteSpawnPercent || eliteSpawnPercent == kAlwaysElite;
    // With both kinds allowed the draw picks the list. With elites alone a failed draw spawns
    // nothing, and with normals alone the draw has no effect.
    if (spawnElite && spawnNormal)
        spawnRandom(elite ? rareSpawn : commonSpawn);
    else if (spawnElite && elite)
        spawnRandom(rareSpawn);
    else if (spawnNormal && !spawnElite)
        spawnRandom(commonSpawn);
}

void SpawnManager::Update() {
    if (!startTime) {
        PlayerController* player = PlayerController::instance.get();
        if (realTime && player &&
            math::distance(player->transform().position(), transform().position()) <
                kOpenDistance) {
            if (Animator* a = anim.get()) a->SetBool("isOpen", true);
            startTime = true;
            delaySpawn = 1;
            spawn(commonSpawn, realTimeRandom);
        }
        if (!startTime) return;
    }
    // Finished; a spawn already waiting still comes.
    if (spawnTime <= 0) {
        // Clearing realTime as well keeps the den from opening again while the player is still
        // near.
        realTime = false;
        startTime = false;
        return;
    }
    // With spawnTime 2, enemies come at about 0, 0.8 and 1.6 seconds, and the wait begun at 1.6
    // delivers a last one at 2.4, after the den has closed.
    spawnTime -= Time::deltaTime();
    if (delaySpawn == 1) StartCoroutine(StartSpawn(realTimeRandom), "StartSpawn");
}

Routine SpawnManager::StartSpawn(int randomNumb) {
    Ref<SpawnManager> self(this);
    // Lowered before the wait, or Update would start another coroutine on every frame until this
    // one resumed.
    delaySpawn = 0;
    co_await Wait(kSpawnInterval);
    if (!self) co_return;
    delaySpawn = 1;
    spawn(commonSpawn, randomNumb);
}

void SpawnManager::spawnRandom(const std::vector<Ref<GameObject>>& array) {
    spawn(array, Random::Range(0, static_cast<int>(array.size())));
}

// An empty or short list (or an entry left blank) spawns nothing, said once per den.
void SpawnManager::spawn(const std::vector<Ref<GameObject>>& array, int index) {
    GameObject* original = index >= 0 && static_cast<std::size_t>(index) < array.size()
                               ? array[static_cast<std::size_t>(index)].get()
                               : nullptr;
    if (!original) {
        if (!loggedEmpty)
            Log::warning("SpawnManager on \"" + gameObject()->path() +
                         "\": no enemy template to spawn");
        loggedEmpty = true;
        return;
    }
    Instantiate(original, transform().position(), transform().rotation());
}

MD_REGISTER_COMPONENT(SpawnManager)

}  // namespace md
