#pragma once
// Lets the player walk through the object's box.
#include "engine/core/GameObject.h"

namespace md {

class IgnorePlayer : public Component {
    MD_COMPONENT(IgnorePlayer, Component)
    static void describe(ClassBuilder<IgnorePlayer>&) {}
    void Start() override;
};

}  // namespace md
