#pragma once
// An enemy den. A den that does not wait for the player spawns once when the level starts: an
// elite or an ordinary enemy by its elite chance. A den that waits (`realTime`) opens when the
// player comes within reach and then spawns its one drawn template at once and every 0.8 s
// until its `spawnTime` has run out.
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"

namespace md {

class SpawnManager : public Component {
    MD_COMPONENT(SpawnManager, Component)

    Ref<Animator> anim;
    bool spawnElite = false;
    bool spawnNormal = false;
    bool realTime = false;   // waits for the player instead of spawning at the start
    bool startTime = false;  // open and spawning
    std::vector<Ref<GameObject>> commonSpawn;
    std::vector<Ref<GameObject>> rareSpawn;
    int eliteSpawnPercent = 0;
    float spawnTime = 0;  // how long an open den keeps spawning; counts down

    static constexpr float kOpenDistance = 5;
    static constexpr float kSpawnInterval = 0.8f;

    static void describe(ClassBuilder<SpawnManager>& b);
    void Start() override;
    void Update() override;

    void SpawnEnemy();
    Routine StartSpawn(int randomNumb);

    int drawnTemplate() const { return realTimeRandom; }

  private:
    int delaySpawn = 0;
    int realTimeRandom = 0;
    bool loggedEmpty = false;

    void spawn(const std::vector<Ref<GameObject>>& array, int index);
    void spawnRandom(const std::vector<Ref<GameObject>>& array);
};

}  // namespace md
