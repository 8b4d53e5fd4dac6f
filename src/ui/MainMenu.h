#pragma once
// The title menu: it fades in from black, shows the app's version, asks for the language on the
// first launch (and whenever the language button is pressed), opens the cloud-save notices and
// the store page, and starts the game: after a fade to black, the opening cutscene for a player
// who has not finished the tutorial, otherwise `levelToLoad`.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace md {

class MainMenu : public Component {
    MD_COMPONENT(MainMenu, Component)
    static Ref<MainMenu> instance;

    Ref<Image> fadeScreen;  // black, full screen
    float fadeSpeed = 1;    // alpha per second of the fade to black
    bool fadeToBlack = false;
    bool fadeOutBlack = false;
    std::string levelToLoad = "0";
    bool isFade = false;  // the fade-in is over and the fade screen hidden
    Ref<Text> verNum;
    std::string currentVer;  // the app's version string
    int langCode = 0;        // 0 none chosen yet, 1 English, 2 Japanese, 3 Korean
    Ref<GameObject> updateNotice;
    Ref<GameObject> selectLang;
    // Empty: the cloud panel's own notices (GoogleSaveManager's).
    Ref<GameObject> cloudNotice;
    Ref<GameObject> notLoggedIn;
    Ref<GameObject> langButton;  // hidden while the update notice is up

    // The fade-in's speed, alpha per second.
    static constexpr float kFadeInSpeed = 0.5f;
    // Seconds from the start of the fade to black to the next scene.
    static constexpr float kStartDelay = 2;

    static void describe(ClassBuilder<MainMenu>& b);
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void StartGame();
    void startFadeToBlack();
    void CloudWarning();
    void CloseWarning();
    void Options() {}
    void SelectLanguage();
    void CheckLanguage();
    void English() { choose(1); }
    void Japanese() { choose(2); }
    void Korean() { choose(3); }
    void Save();
    void Load();
    // Opens the game's store page (the configured store link).
    void StorePage();
    // Shows the update notice in place of the language button.
    void showUpdateNotice();

    // The scene StartGame leads to: the cutscene before the tutorial is done, else levelToLoad.
    std::string nextScene() const;
    bool starting() const { return starting_; }

  private:
    void choose(int code);
    Routine loadAfterFade();
    GameObject* notice() const;
    GameObject* signedOutNotice() const;
    bool starting_ = false;
};

}  // namespace md
