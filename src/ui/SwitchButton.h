#pragma once
// The HUD's gun switch buttons: each asks the avatar for a switch, which its next frame carries
// out (the next picked-up gun, or the default gun in slot 0).
#include "engine/ui/Button.h"

namespace md {

class SwitchButton : public Button {
    MD_COMPONENT(SwitchButton, Button)
    static Ref<SwitchButton> instance;
    void Awake() override;
    void Start() override;
    void Switch();
    static void describe(ClassBuilder<SwitchButton>& b) { b.op("Switch", &SwitchButton::Switch); }
};

class SwitchToDefaultButton : public Button {
    MD_COMPONENT(SwitchToDefaultButton, Button)
    static Ref<SwitchToDefaultButton> instance;
    void Awake() override;
    void Start() override;
    void Switch();
    static void describe(ClassBuilder<SwitchToDefaultButton>& b) {
        b.op("Switch", &SwitchToDefaultButton::Switch);
    }
};

}  // namespace md
