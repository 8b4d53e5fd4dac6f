#pragma once
// The name a level shows on the HUD while the scene fades in. The HUD is one template shared by
// every scene, so each scene writes its own title into it.
#include <string>

#include "engine/core/GameObject.h"

namespace md {

class LevelTitle : public Component {
    MD_COMPONENT(LevelTitle, Component)
    std::string title;

    static void describe(ClassBuilder<LevelTitle>& b);
    void Start() override;
};

}  // namespace md
