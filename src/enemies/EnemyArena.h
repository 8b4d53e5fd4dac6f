#pragma once
// Helpers for enemy templates and the enemy test arena: a lifetime for one-shot effects, and a
// script that hurts, stuns and freezes some of the arena's enemies on a timetable so a headless
// run shows numbers, deaths, drops and status effects.
#include "engine/core/GameObject.h"

namespace md {

// Removes its object a fixed time after it starts (blood, smoke, numbers, labels).
class DestroyAfter : public Component {
    MD_COMPONENT(DestroyAfter, Component)
    float seconds = 1;
    static void describe(ClassBuilder<DestroyAfter>& b) {
        b.field("seconds", &DestroyAfter::seconds);
    }
    void Start() override;
};

class EnemyArenaScript : public Component {
    MD_COMPONENT(EnemyArenaScript, Component)
    float hitAt = 1;  // seconds after the start of the first round of hits
    static void describe(ClassBuilder<EnemyArenaScript>& b) {
        b.field("hitAt", &EnemyArenaScript::hitAt);
    }
    void Start() override;
    void Update() override;

  private:
    float clock_ = 0;
    int step_ = 0;
};

}  // namespace md
