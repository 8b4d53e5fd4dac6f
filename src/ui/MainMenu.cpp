#include "ui/MainMenu.h"

#include "engine/core/Application.h"
#include "engine/platform/Settings.h"
#include "engine/platform/Url.h"
#include "services/GoogleSaveManager.h"

namespace md {

Ref<MainMenu> MainMenu::instance;

void MainMenu::describe(ClassBuilder<MainMenu>& b) {
    b.field("updateNotice", &MainMenu::updateNotice)
        .field("cloudNotice", &MainMenu::cloudNotice)
        .field("notLoggedIn", &MainMenu::notLoggedIn)
        .field("langButton", &MainMenu::langButton)
        .op("CloudWarning", &MainMenu::CloudWarning)
        .op("CloseWarning", &MainMenu::CloseWarning)
        .op("StorePage", &MainMenu::StorePage);
}

void MainMenu::Awake() {
    instance = this;
    currentVer = Application::version();
}

GameObject* MainMenu::notice() const {
    if (GameObject* own = cloudNotice.get()) return own;
    GoogleSaveManager* cloud = GoogleSaveManager::instance.get();
    return cloud ? cloud->cloudNotice.get() : nullptr;
}

GameObject* MainMenu::signedOutNotice() const {
    if (GameObject* own = notLoggedIn.get()) return own;
    GoogleSaveManager* cloud = GoogleSaveManager::instance.get();
    return cloud ? cloud->notLoggedIn.get() : nullptr;
}

void MainMenu::CloudWarning() {
    if (GameObject* n = notice()) n->SetActive(true);
}

void MainMenu::CloseWarning() {
    if (GameObject* n = notice()) n->SetActive(false);
    if (GameObject* n = signedOutNotice()) n->SetActive(false);
}

void MainMenu::StorePage() {
    const Settings& settings = Settings::shared();
    const std::string link = url::storeLink(settings);
    if (!link.empty()) url::openURL(link, settings);
}

void MainMenu::showUpdateNotice() {
    SetActive(updateNotice, true);
    SetActive(langButton, false);
}

MD_REGISTER_COMPONENT(MainMenu)

}  // namespace md
