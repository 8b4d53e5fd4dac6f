#pragma once
// The in-run HUD. Only the elements that the level session writes are here yet, as the objects
// that carry them (the engine's text, button and animator widgets are not built yet); the panels,
// fades, pause and the rest of the HUD arrive with their own issue.
#include "engine/core/GameObject.h"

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
    bool fadeOutBlack = false;  // the scene is still fading in from black; enemies hold still

    static void describe(ClassBuilder<UIController>& b);
    void Awake() override;  // registers the HUD
};

}  // namespace md
