#pragma once
// The in-run HUD. Only the elements that the level session writes are here yet, as the objects
// that carry them (the engine's text, button and animator widgets are not built yet); the panels,
// fades, pause and the rest of the HUD arrive with their own issue.
#include "engine/core/GameObject.h"
#include "engine/ui/Joystick.h"

namespace md {

class UIController : public Component {
    MD_COMPONENT(UIController, Component)
    static Ref<UIController> instance;

    // Text labels.
    Ref<GameObject> coins;
    Ref<GameObject> gems;
    Ref<GameObject> parts;
    Ref<GameObject> ammo1;
    Ref<GameObject> bomb1;
    Ref<GameObject> comboText;
    Ref<GameObject> comboNumber;
    Ref<GameObject> comboEXP;
    // Panels and images.
    Ref<GameObject> partsUI;
    Ref<GameObject> fadeScreen;
    // Buttons.
    Ref<GameObject> grenadeButton;
    Ref<GameObject> ultButton;
    // The HUD's animator.
    Ref<GameObject> anim;
    // Read and written by the avatar: the two sticks, the pause flag, the dash cooldown label
    // and button, the gun images, the interaction button and the gun-disabled sign.
    Ref<Joystick> joyStick;
    Ref<Joystick> joyStick2;
    bool isPaused = false;
    Ref<GameObject> dashTimer;
    Ref<GameObject> dashButton;
    Ref<GameObject> currentGun;
    Ref<GameObject> nextGun;
    Ref<GameObject> interactButton;
    Ref<GameObject> Disabled;

    static void describe(ClassBuilder<UIController>& b);
    void Awake() override;  // registers the HUD
};

}  // namespace md
