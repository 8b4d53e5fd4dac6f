#pragma once
// The title menu. What the title scene has of it so far: the app's version that the remote
// configuration compares, the update notice with its store button, and the cloud-save notices.
// The fades, the language window and the start of the game are the title scene's own for now.
#include <string>

#include "engine/core/GameObject.h"

namespace md {

class MainMenu : public Component {
    MD_COMPONENT(MainMenu, Component)
    static Ref<MainMenu> instance;

    std::string currentVer;  // the app's version string
    Ref<GameObject> updateNotice;
    // Empty: the cloud panel's own notices (GoogleSaveManager's).
    Ref<GameObject> cloudNotice;
    Ref<GameObject> notLoggedIn;
    Ref<GameObject> langButton;  // hidden while the update notice is up

    static void describe(ClassBuilder<MainMenu>& b);
    void Awake() override;

    void CloudWarning();
    void CloseWarning();
    // Opens the game's store page (the configured store link).
    void StorePage();
    // Shows the update notice in place of the language button.
    void showUpdateNotice();

  private:
    GameObject* notice() const;
    GameObject* signedOutNotice() const;
};

}  // namespace md
