/*
 * Turns a click on the button into a UIController::craftGun call with this button's own price and
 * gun; without a UIController the click does nothing.
 */
#include "ui/CraftController.h"

#include "ui/UIController.h"

namespace md {

Ref<CraftController> CraftController::instance;

void CraftController::describe(ClassBuilder<CraftController>& b) {
    b.field("gunName", &CraftController::gunName)
        .field("cost", &CraftController::cost)
        .op("craft", &CraftController::craft);
}

void CraftController::Awake() {
    Button::Awake();
    instance = this;
}

void CraftController::Start() {
    // The listener keeps a Ref and checks it at each click, so it never calls a button that is
    // gone.
    Ref<CraftController> self(this);
    onClick.AddListener([self] {
        if (CraftController* c = self.get()) c->craft();
    });
}

void CraftController::craft() {
    if (UIController* ui = UIController::instance.get()) ui->craftGun(cost, gunName);
}

MD_REGISTER_COMPONENT(CraftController)

}  // namespace md
