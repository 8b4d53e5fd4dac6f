#pragma once
// One button of the character menu's trait list (or of a skin list): which trait it stands for,
// the level it asks for, its price as shown, its description, and the lock drawn over it until
// the trait is taken. The description is read back from its label every frame, so the menu is
// always handed the text in the player's language.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace md {

class SkillUnlock : public Component {
    MD_COMPONENT(SkillUnlock, Component)
    static Ref<SkillUnlock> instance;

    int skillNumber = 0;  // trait 1 to 6 (on a skin button: unused)
    int skillLvl = 0;     // level asked for (on a skin button: the skin's number)
    int Cost = 0;         // shown only: traits cost nothing but the level (a skin's gem price)
    std::string skillInfo;
    Ref<Text> text;
    Ref<GameObject> Lock;

    static void describe(ClassBuilder<SkillUnlock>& b);
    void Start() override;
    void Update() override;

  private:
    void readLabel();
};

}  // namespace md
