#include "ui/CloudPanel.h"

#include "ui/MainMenu.h"
#include "ui/UIController.h"

namespace md {

void CloudPanel::describe(ClassBuilder<CloudPanel>& b) {
    b.op("CloudWarning", &CloudPanel::CloudWarning).op("CloseWarning", &CloudPanel::CloseWarning);
}

void CloudPanel::CloudWarning() {
    if (UIController* ui = UIController::instance.get())
        ui->CloudWarning();
    else if (MainMenu* menu = MainMenu::instance.get())
        menu->CloudWarning();
}

void CloudPanel::CloseWarning() {
    if (UIController* ui = UIController::instance.get())
        ui->CloseWarning();
    else if (MainMenu* menu = MainMenu::instance.get())
        menu->CloseWarning();
}

MD_REGISTER_COMPONENT(CloudPanel)

}  // namespace md
