#pragma once
// Timed spawners of attack objects: one that drops its object on the player (or on the decoy
// while one is out) every `Length` seconds, one that starts spawning its effect after a delay,
// and the short permit that lets a double shot spawn its second effect.
#include <vector>

#include "engine/core/GameObject.h"

namespace md {

class SpawnOnTarget : public Component {
    MD_COMPONENT(SpawnOnTarget, Component)
    bool Enemy = false;   // active
    bool Player = false;  // no behaviour reads it
    float Length = 2;     // interval, seconds
    Ref<GameObject> spawnObject;

    static void describe(ClassBuilder<SpawnOnTarget>& b);
    void Start() override;
    void Update() override;

    float timeLeft() const { return Timer; }

  private:
    float Timer = 0;
};

// Once its delay has passed it spawns `Effect` every frame, until whatever owns the object
// removes it (the templates give it a life just past the delay).
class SpawnOnTime : public Component {
    MD_COMPONENT(SpawnOnTime, Component)
    float countDown = 1;  // delay, seconds
    float timer = 0;      // time left
    Ref<GameObject> Effect;
    Ref<GameObject> breakEffect;  // no behaviour reads it
    bool randomSpawn = false;     // turned by a random angle in [0, 180]
    bool isBullet = false;        // on a player bullet: clears its explode-plus flag

    static void describe(ClassBuilder<SpawnOnTime>& b);
    void Start() override;
    void Update() override;
};

class DoubleSpawn : public Component {
    MD_COMPONENT(DoubleSpawn, Component)
    static Ref<DoubleSpawn> instance;
    std::vector<Ref<GameObject>> effects;  // no behaviour reads it

    static void describe(ClassBuilder<DoubleSpawn>& b);
    void Awake() override;
    void CanShoot();

  private:
    bool canFire = false;
};

}  // namespace md
