#pragma once
// The held fire input: pressed from pointer down to pointer up. The aiming stick also holds it
// while its handle sits in the stick's firing zone. Guns fire while `pressed` is set.
#include "engine/ui/Button.h"

namespace md {

class FireButton : public Button {
    MD_COMPONENT(FireButton, Button)
    static Ref<FireButton> instance;
    bool pressed = false;

    static void describe(ClassBuilder<FireButton>& b) { b.field("pressed", &FireButton::pressed); }
    void Awake() override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
};

}  // namespace md
