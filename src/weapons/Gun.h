#pragma once
// A gun. Only what the HUD reads is here yet (the icon, and the gun that started last standing
// for the one in hand); firing, ammunition and the rest arrive with the weapons' own issue.
#include <string>

#include "engine/core/GameObject.h"

namespace md {

class Gun : public Component {
    MD_COMPONENT(Gun, Component)
    static Ref<Gun> instance;  // the gun that started most recently

    std::string gunUI;  // the HUD icon's sprite frame

    static void describe(ClassBuilder<Gun>& b);
    void Start() override;
};

}  // namespace md
