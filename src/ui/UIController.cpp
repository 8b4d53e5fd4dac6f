#include "ui/UIController.h"

namespace md {

Ref<UIController> UIController::instance;

void UIController::describe(ClassBuilder<UIController>& b) {
    b.field("coins", &UIController::coins)
        .field("gems", &UIController::gems)
        .field("parts", &UIController::parts)
        .field("ammo1", &UIController::ammo1)
        .field("bomb1", &UIController::bomb1)
        .field("comboText", &UIController::comboText)
        .field("comboNumber", &UIController::comboNumber)
        .field("comboEXP", &UIController::comboEXP)
        .field("partsUI", &UIController::partsUI)
        .field("fadeScreen", &UIController::fadeScreen)
        .field("grenadeButton", &UIController::grenadeButton)
        .field("ultButton", &UIController::ultButton)
        .field("anim", &UIController::anim)
        .field("joyStick", &UIController::joyStick)
        .field("joyStick2", &UIController::joyStick2)
        .field("isPaused", &UIController::isPaused)
        .field("dashTimer", &UIController::dashTimer)
        .field("dashButton", &UIController::dashButton)
        .field("currentGun", &UIController::currentGun)
        .field("nextGun", &UIController::nextGun)
        .field("interactButton", &UIController::interactButton)
        .field("Disabled", &UIController::Disabled);
}

void UIController::Awake() {
    instance = this;
}

MD_REGISTER_COMPONENT(UIController)

}  // namespace md
