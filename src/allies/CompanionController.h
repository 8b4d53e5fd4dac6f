#pragma once
// A companion or mercenary. Only what the level session reads is here yet; following, targeting,
// shooting and taking hits arrive with their own issue.
#include "engine/core/GameObject.h"

namespace md {

class CompanionController : public Component {
    MD_COMPONENT(CompanionController, Component)
    static Ref<CompanionController> instance;

    bool isUnit = false;  // scene-local unit: not kept across loads, not moved by the level start

    static void describe(ClassBuilder<CompanionController>& b);
    // Registers the companion and, unless it is a unit, keeps its object alive across loads.
    void Awake() override;
};

}  // namespace md
