#pragma once
// The skin buttons of one character's panel in the character menu. Each carries a SkillUnlock:
// its lock (shown while the skin is not owned), its price in gems and its skin number. A click
// hands them to the menu, which offers the skin for sale or puts an owned one on.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

namespace md {

class SkinSelector : public Component {
    MD_COMPONENT(SkinSelector, Component)
    std::vector<Ref<Button>> skins;

    static void describe(ClassBuilder<SkinSelector>& b) { b.field("skins", &SkinSelector::skins); }
    void Start() override;
};

}  // namespace md
