#pragma once
// The story levels keep their exits shut while mini bosses guard them. A test that walks a
// level's route defeats the guards first: each one's killing hit opens the exit it holds, as in
// play.
#include "bosses/MiniBossController.h"
#include "engine/core/Engine.h"

namespace md::test {

// Every living mini boss of the scene takes a killing hit; returns how many there were.
inline int defeatMiniBosses() {
    int n = 0;
    for (GameObject* o : Engine::get().objects()) {
        if (!o || o->isTemplate() || o->pendingDestroy() || !o->activeInHierarchy()) continue;
        MiniBossController* m = o->GetComponent<MiniBossController>();
        if (!m || m->health <= 0) continue;
        m->invincCount = 0;
        m->DamageEnemy(m->health);
        ++n;
    }
    return n;
}

}  // namespace md::test
