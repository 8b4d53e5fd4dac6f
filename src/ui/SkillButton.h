#pragma once
// The HUD's dash button: a click asks the avatar for a dash, except in the camp. The avatar
// disables this component while a press is handled and enables it again in its cooldown.
#include "engine/ui/Button.h"

namespace md {

class SkillButton : public Button {
    MD_COMPONENT(SkillButton, Button)
    static Ref<SkillButton> instance;
    void Awake() override;
    void Start() override;
    void Dash();
    static void describe(ClassBuilder<SkillButton>& b) { b.op("Dash", &SkillButton::Dash); }
};

}  // namespace md
