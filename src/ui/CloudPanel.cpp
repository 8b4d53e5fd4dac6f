/*
 * Passes the panel's open and close requests on to the interface that is alive, trying
 * UIController before MainMenu and doing nothing when neither exists.
 */
#include "ui/CloudPanel.h"

#include "ui/MainMenu.h"
#include "ui/UIController.h"

namespace md {

Ref<CloudPanel> CloudPanel::instance;

void CloudPanel::describe(ClassBuilder<CloudPanel>& b) {
    b.field("openButton", &CloudPanel::openButton)
        .op("CloudWarning", &CloudPanel::CloudWarning)
        .op("CloseWarning", &CloudPanel::CloseWarning);
}

void CloudPanel::Awake() {
    instance = this;
}

void CloudPanel::showOpenButton(bool shown) {
    SetActive(openButton, shown);
}

void CloudPanel::CloudWarning() {
    if (UIController* ui = UIController::instance.get())
        ui->CloudWarning();
    else if (MainMenu* menu = MainMenu::instance.get())
        menu->CloudWarning();
}

void CloudPanel::CloseWarning() {
    // Looks the interface up again rather than remembering who opened the notice, so both methods
    // must keep the same order of preference.
    if (UIController* ui = UIController::instance.get())
        ui->CloseWarning();
    else if (MainMenu* menu = MainMenu::instance.get())
        menu->CloseWarning();
}

MD_REGISTER_COMPONENT(CloudPanel)

}  // namespace md
