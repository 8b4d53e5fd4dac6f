/*
 * Drives the title screen from two fade flags that Update works off frame by frame, while the
 * scene change runs separately in a coroutine. Start sets the fade-in going, restores the stored
 * language and opens the language window if none is stored. A language choice goes through choose,
 * which applies and saves it. StartGame raises the opposite fade and loads the next scene after a
 * fixed wait.
 */
#include "ui/MainMenu.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/localization/Localization.h"
#include "engine/platform/Settings.h"
#include "engine/platform/Url.h"
#include "player/PlayerController.h"
#include "progression/CharTracker.h"
#include "run/GameRules.h"
#include "services/GoogleSaveManager.h"
#include "ui/GameSettings.h"

namespace md {

Ref<MainMenu> MainMenu::instance;

void MainMenu::describe(ClassBuilder<MainMenu>& b) {
    b.field("fadeScreen", &MainMenu::fadeScreen)
        .field("fadeSpeed", &MainMenu::fadeSpeed)
        .field("fadeToBlack", &MainMenu::fadeToBlack)
        .field("fadeOutBlack", &MainMenu::fadeOutBlack)
        .field("levelToLoad", &MainMenu::levelToLoad)
        .field("isFade", &MainMenu::isFade)
        .field("verNum", &MainMenu::verNum)
        .field("currentVer", &MainMenu::currentVer)
        .field("langCode", &MainMenu::langCode)
        .field("updateNotice", &MainMenu::updateNotice)
        .field("selectLang", &MainMenu::selectLang)
        .field("cloudNotice", &MainMenu::cloudNotice)
        .field("notLoggedIn", &MainMenu::notLoggedIn)
        .field("langButton", &MainMenu::langButton)
        .op("StartGame", &MainMenu::StartGame)
        .op("startFadeToBlack", &MainMenu::startFadeToBlack)
        .op("CloudWarning", &MainMenu::CloudWarning)
        .op("CloseWarning", &MainMenu::CloseWarning)
        .op("Options", &MainMenu::Options)
        .op("SelectLanguage", &MainMenu::SelectLanguage)
        .op("CheckLanguage", &MainMenu::CheckLanguage)
        .op("English", &MainMenu::English)
        .op("Japanese", &MainMenu::Japanese)
        .op("Korean", &MainMenu::Korean)
        .op("Save", &MainMenu::Save)
        .op("Load", &MainMenu::Load)
        .op("StorePage", &MainMenu::StorePage);
}

void MainMenu::Awake() {
    instance = this;
    currentVer = Application::version();
}

void MainMenu::OnDestroy() {
    // Cleared only while it still points here, so a menu that woke later stays registered.
    if (instance.get() == this) instance = nullptr;
}

void MainMenu::Start() {
    // A hero left over from a run quit through the pause menu has no place on the title.
    if (PlayerController* player = PlayerController::instance.get())
        if (player->gameObject()->activeInHierarchy()) Destroy(player->gameObject());
    fadeToBlack = false;
    fadeOutBlack = true;
    if (Text* label = verNum.get()) label->text = "Version " + Application::version();
    GameSettings::createDefaults();
    // Load has to come before CheckLanguage, which judges by the langCode it reads.
    Load();
    CheckLanguage();
}

void MainMenu::Update() {
    Image* screen = fadeScreen.get();
    // Without a fade screen nothing darkens, yet the game still starts, since loadAfterFade waits
    // for time and not for the alpha.
    if (!screen) return;
    const float dt = Time::deltaTime();
    if (fadeOutBlack) {
        // Clamping lands the alpha exactly on 0, which ends the fade. From full black at 0.5 per
        // second this takes two seconds.
        screen->color.a = std::max(0.0f, screen->color.a - kFadeInSpeed * dt);
        if (screen->color.a <= 0) fadeOutBlack = false;
    }
    if (fadeToBlack) {
        screen->color.a = std::min(1.0f, screen->color.a + fadeSpeed * dt);
        if (screen->color.a >= 1) fadeToBlack = false;
    }
    // Happens once, after the fade-in: isFade stays true, so the screen that startFadeToBlack
    // shows again is not hidden by this step.
    if (!isFade && screen->color.a <= 0) {
        isFade = true;
        screen->gameObject()->SetActive(false);
    }
}

// A missing profile counts as an unfinished tutorial and leads to the cutscene.
std::string MainMenu::nextScene() const {
    const CharTracker* profile = CharTracker::instance.get();
    const bool tutorialDone = profile && profile->tutorialCode != 0;
    return tutorialDone ? levelToLoad : std::string(rules::kFirstCutscene);
}

void MainMenu::StartGame() {
    // One start per visit: a second press while the screen darkens must not queue a second
    // load; nor does the game start behind the language window.
    if (starting_) return;
    if (GameObject* window = selectLang.get(); window && window->activeSelf()) return;
    starting_ = true;
    startFadeToBlack();
    StartCoroutine(loadAfterFade());
}

// The screen is shown again because the finished fade-in has hidden it. Clearing fadeOutBlack
// matters when the start is pressed during the fade-in: otherwise both fades would pull at the
// alpha in the same frame. The darkening goes on from the current alpha.
void MainMenu::startFadeToBlack() {
    if (Image* screen = fadeScreen.get()) screen->gameObject()->SetActive(true);
    fadeToBlack = true;
    fadeOutBlack = false;
}

// At the default fadeSpeed of 1 the screen is black after one second at the latest, and the scene
// loads after two. The menu can be destroyed during the wait, so the reference is tested before
// any member is used. The next scene is picked after the wait, from the profile as it is then.
Routine MainMenu::loadAfterFade() {
    Ref<MainMenu> self(this);
    co_await Wait(kStartDelay);
    if (!self) co_return;
    SceneManager::LoadScene(nextScene());
}

// The menu's own notice comes first, then the cloud manager's; null when neither exists, which the
// callers check.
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

// Closes both notices, whichever of them is up.
void MainMenu::CloseWarning() {
    if (GameObject* n = notice()) n->SetActive(false);
    if (GameObject* n = signedOutNotice()) n->SetActive(false);
}

void MainMenu::SelectLanguage() {
    SetActive(selectLang, true);
}

void MainMenu::CheckLanguage() {
    if (langCode == 0) SelectLanguage();
}

// langCode must be set before Save, which writes that field and takes no argument.
void MainMenu::choose(int code) {
    SetActive(selectLang, false);
    langCode = code;
    Localization::shared().selectLocale(GameSettings::localeOf(code));
    Save();
}

void MainMenu::Save() {
    GameSettings::setLangCode(langCode);
}

void MainMenu::Load() {
    // A stored code outside the languages counts as none chosen, so the player is asked again
    // rather than the locale list being read out of its range.
    langCode = GameSettings::langCode();
    const int locale = GameSettings::localeOf(langCode);
    // A negative index means no language to apply, and the current locale stays.
    if (locale >= 0) Localization::shared().selectLocale(locale);
}

void MainMenu::StorePage() {
    const Settings& settings = Settings::shared();
    const std::string link = url::storeLink(settings);
    // With no link configured the press does nothing.
    if (!link.empty()) url::openURL(link, settings);
}

void MainMenu::showUpdateNotice() {
    SetActive(updateNotice, true);
    SetActive(langButton, false);
}

MD_REGISTER_COMPONENT(MainMenu)

}  // namespace md
