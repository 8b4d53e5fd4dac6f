#pragma once
// Ends a run that is left without an exit or a death: quitting to the title from the pause menu
// keeps the player object (it survives scene loads) and with it the run's profile. The title has
// no player, and the next run must start with a fresh one whose profile is read from the save
// file, so a scene holding this component removes the player it inherits.
#include "engine/core/GameObject.h"

namespace md {

class RunEnd : public Component {
    MD_COMPONENT(RunEnd, Component)
    static void describe(ClassBuilder<RunEnd>&) {}
    void Awake() override;
};

}  // namespace md
