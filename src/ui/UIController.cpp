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
        .field("fadeOutBlack", &UIController::fadeOutBlack);
}

void UIController::Awake() {
    instance = this;
}

MD_REGISTER_COMPONENT(UIController)

}  // namespace md
