#pragma once
// A room outline's walls stay put; what it shows on top of them (lights, floor detail, puddles)
// is switched on only while the player is within playerDistance of the outline.
#include "engine/core/GameObject.h"

namespace md {

class RoomOutlines : public Component {
    MD_COMPONENT(RoomOutlines, Component)
    Ref<GameObject> Contents;
    int playerDistance = 0;  // 0 means the default range

    static constexpr int kDefaultPlayerDistance = 25;

    static void describe(ClassBuilder<RoomOutlines>& b);
    void Start() override;
    void Update() override;
};

}  // namespace md
