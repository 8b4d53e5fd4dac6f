#pragma once
// On a player bullet: the bullet passes walls (the bullet reads the marker's presence).
#include "engine/core/GameObject.h"

namespace md {

class IgnoreWall : public Component {
    MD_COMPONENT(IgnoreWall, Component)
    static Ref<IgnoreWall> instance;  // the marker that started last
    static void describe(ClassBuilder<IgnoreWall>&) {}
    void Start() override;
};

}  // namespace md
