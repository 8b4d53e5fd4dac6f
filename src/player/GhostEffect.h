#pragma once
// An afterimage trail: while active, drops a copy of its ghost template every ghostDelay
// seconds, mirrored when its owner faces left.
#include "engine/core/GameObject.h"

namespace md {

class GhostEffect : public Component {
    MD_COMPONENT(GhostEffect, Component)
    float ghostDelay = 0;
    float ghostDelaySeconds = 0;
    Ref<GameObject> ghost;
    Ref<GameObject> ghost2;
    bool isActive = false;
    bool isDash1 = false;
    bool isDash2 = false;
    bool isTurned = false;  // written by the player's facing
    bool Deactivate = false;
    bool noDodge = false;
    bool noStop = false;

    static void describe(ClassBuilder<GhostEffect>& b);
    void Start() override { ghostDelaySeconds = ghostDelay; }
    void Update() override;
};

}  // namespace md
