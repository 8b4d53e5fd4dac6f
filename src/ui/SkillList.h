#pragma once
// The trait buttons of one character's panel in the character menu. A click on one hands that
// button's trait, price, level and description to the menu, which opens the matching window.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

namespace md {

class SkillList : public Component {
    MD_COMPONENT(SkillList, Component)
    std::vector<Ref<Button>> Skills;

    static void describe(ClassBuilder<SkillList>& b) { b.field("Skills", &SkillList::Skills); }
    void Start() override;
};

}  // namespace md
