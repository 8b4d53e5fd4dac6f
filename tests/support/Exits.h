#pragma once
// The exit a walk through the run takes: the level's own exit, not a portal to a bonus level
// that may stand in the same scene.
#include "engine/core/Engine.h"
#include "world/LevelExit.h"

namespace md::test {

inline LevelExit* levelHatch() {
    for (GameObject* o : Engine::get().objects())
        if (o && o->activeInHierarchy())
            if (LevelExit* exit = o->GetComponent<LevelExit>(); exit && !exit->isBonus) return exit;
    return nullptr;
}

}  // namespace md::test
