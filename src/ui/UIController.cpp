/*
 * Runs the screen fades, hides and shows the touch controls, and turns button clicks into changes
 * on the player, the session, the traits and the skins. Purchases in the menus take two steps:
 * skillParam, skinParam or craftGun stores the choice in members and opens a window, then buySkill
 * or confirmCraft acts on those members. A panel holds the player with allowMove(false) and
 * DisableButtons, and whatever closes it has to undo both. The show and hide methods toward the
 * end write values given by their callers into the widgets.
 */
#include "ui/UIController.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "player/PlayerController.h"
#include "player/PlayerHealth.h"
#include "progression/CharTracker.h"
#include "progression/ExpManager.h"
#include "progression/PickupManager.h"
#include "progression/SaveSystem.h"
#include "progression/SkinManager.h"
#include "progression/TraitManager.h"
#include "progression/VendingMachine2.h"
#include "run/GameRules.h"
#include "run/LevelManager.h"
#include "services/AdsManager.h"
#include "services/GoogleSaveManager.h"
#include "ui/CloudPanel.h"
#include "ui/SkillList.h"
#include "ui/SkillUnlock.h"
#include "ui/SkinSelector.h"
#include "weapons/Gun.h"

namespace md {

namespace {

// The movement stick is never deactivated (that would drop the finger holding it): it is parked
// this far to the left instead.
constexpr float kStickParkOffset = 1000;
// The fade-in hands the controls back once the screen is at least half visible.
constexpr float kControlsBackAlpha = 0.5f;
// At this rate a title that starts fully opaque is gone after 2.5 seconds.
constexpr float kTitleFadePerSecond = 0.4f;
// The title scene loads after this delay whether or not the screen has reached full black by then.
constexpr float kQuitDelay = 2;
// Stacked bonus markers: the parts marker moves below the experience marker.
constexpr float kMarkerStackOffset = 32;
constexpr float kGrenadeLift = 0.3f;
// The second revive costs more: 30 gems while two revives are left, 50 when one is left.
constexpr int kFirstReviveGems = 30, kSecondReviveGems = 50;
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kHurtTint{1, 0, 0, 1};
constexpr int kComboYellowFrom = 100, kComboRedFrom = 200;
constexpr Color kComboYellow{1, 0.92156863f, 0.015686275f, 1};
constexpr Color kComboRed{1, 0, 0, 1};
// The gun log's backdrop by rarity tab: common, rare, unique, epic.
constexpr Color kGunTabTints[] = {{1, 1, 1, 1},
                                  {85 / 255.0f, 165 / 255.0f, 1, 1},
                                  {1, 244 / 255.0f, 107 / 255.0f, 1},
                                  {1, 98 / 255.0f, 93 / 255.0f, 1}};
// Every list stays up this long after the log opens, so each entry refreshes what it shows.
constexpr float kGunLogSettleSeconds = 0.15f;
constexpr float kCraftLockedSeconds = 6;

// Reads the object's own active flag and not that of its parents, so a window still counts as open
// while something above it is inactive. A component is judged by the object it sits on, and an
// empty reference counts as closed.
template <class T>
bool isOpen(const Ref<T>& c) {
    if constexpr (std::is_same_v<T, GameObject>)
        return c.get() && c->activeSelf();
    else
        return c.get() && c->gameObject()->activeSelf();
}

// Without a session the answer is no, so such a scene is treated as a level.
bool inCamp() {
    LevelManager* session = LevelManager::instance.get();
    return session && session->isCamp;
}

bool inTutorial() {
    return rules::isTutorial(SceneManager::activeSceneName());
}

void setTimeScale(float scale) {
    Time::setTimeScale(scale);
}

// Looks for the Button on the widget's object, so it also works for fields that are not buttons
// themselves. A widget whose object has no Button is passed over.
template <typename R>
void setInteractable(const R& o, bool on) {
    if (GameObject* g = objectOf(o))
        if (Button* button = g->GetComponent<Button>()) button->interactable = on;
}

template <typename R>
Image* imageOn(const R& widget) {
    GameObject* g = objectOf(widget);
    return g ? g->GetComponent<Image>() : nullptr;
}

template <typename R>
void showSprite(const R& widget, const std::string& sprite) {
    if (Image* i = imageOn(widget)) i->sprite = sprite;
}

void allowMove(bool can) {
    if (PlayerController* player = PlayerController::instance.get()) player->canMove = can;
}

}  // namespace

Ref<UIController> UIController::instance;

// Invoke is given "Menu", "RefreshList" and "CloseMsg" as strings elsewhere in this class, and
// they match operations registered here. Renaming one means changing both places.
void UIController::describe(ClassBuilder<UIController>& b) {
    b.field("healthSlider", &UIController::healthSlider)
        .field("bossHealthSlider", &UIController::bossHealthSlider)
        .field("expSlider", &UIController::expSlider)
        .field("shieldSlider", &UIController::shieldSlider)
        .field("ammo1", &UIController::ammo1)
        .field("ammo2", &UIController::ammo2)
        .field("bomb1", &UIController::bomb1)
        .field("coins", &UIController::coins)
        .field("gems", &UIController::gems)
        .field("parts", &UIController::parts)
        .field("healthText", &UIController::healthText)
        .field("levelText", &UIController::levelText)
        .field("charLvlText", &UIController::charLvlText)
        .field("expPlusText", &UIController::expPlusText)
        .field("partsPlusText", &UIController::partsPlusText)
        .field("shieldText", &UIController::shieldText)
        .field("autosaveText", &UIController::autosaveText)
        .field("deathScreen", &UIController::deathScreen)
        .field("pauseMenu", &UIController::pauseMenu)
        .field("gunLogMenu", &UIController::gunLogMenu)
        .field("selectScreen", &UIController::selectScreen)
        .field("partsUI", &UIController::partsUI)
        .field("timer", &UIController::timer)
        .field("buffTimer", &UIController::buffTimer)
        .field("ultTimer", &UIController::ultTimer)
        .field("ultCooldown", &UIController::ultCooldown)
        .field("dashTimer", &UIController::dashTimer)
        .field("comboText", &UIController::comboText)
        .field("comboNumber", &UIController::comboNumber)
        .field("comboEXP", &UIController::comboEXP)
        .field("bigAmmo", &UIController::bigAmmo)
        .field("fadeScreen", &UIController::fadeScreen)
        .field("Infinite", &UIController::Infinite)
        .field("dualGun", &UIController::dualGun)
        .field("Disabled", &UIController::Disabled)
        .field("healthBar", &UIController::healthBar)
        .field("Ult", &UIController::Ult)
        .field("expBar", &UIController::expBar)
        .field("shieldBar", &UIController::shieldBar)
        .field("fadeSpeed", &UIController::fadeSpeed)
        .field("fadeToBlack", &UIController::fadeToBlack)
        .field("fadeOutBlack", &UIController::fadeOutBlack)
        .field("fadeText", &UIController::fadeText)
        .field("joyStick", &UIController::joyStick)
        .field("joyStick2", &UIController::joyStick2)
        .field("currentGun", &UIController::currentGun)
        .field("nextGun", &UIController::nextGun)
        .field("interactButton", &UIController::interactButton)
        .field("switchGunButton", &UIController::switchGunButton)
        .field("defaultButton", &UIController::defaultButton)
        .field("grenadeButton", &UIController::grenadeButton)
        .field("ultButton", &UIController::ultButton)
        .field("ultButtonGlow", &UIController::ultButtonGlow)
        .field("dashButton", &UIController::dashButton)
        .field("pauseButton", &UIController::pauseButton)
        .field("notEnoughWindow", &UIController::notEnoughWindow)
        .field("notEnoughWindow2", &UIController::notEnoughWindow2)
        .field("noAdWindow", &UIController::noAdWindow)
        .field("reviveButtons", &UIController::reviveButtons)
        .field("isPaused", &UIController::isPaused)
        .field("anim", &UIController::anim)
        .field("commonGuns", &UIController::commonGuns)
        .field("rareGuns", &UIController::rareGuns)
        .field("uniqueGuns", &UIController::uniqueGuns)
        .field("epicGuns", &UIController::epicGuns)
        .field("gunRackColor", &UIController::gunRackColor)
        .field("charTraitsMenu", &UIController::charTraitsMenu)
        .field("statsMenu", &UIController::statsMenu)
        .field("skinsMenu", &UIController::skinsMenu)
        .field("characterInfo", &UIController::characterInfo)
        .field("characterSkin", &UIController::characterSkin)
        .field("confirmWindow", &UIController::confirmWindow)
        .field("confirmWindow2", &UIController::confirmWindow2)
        .field("confirmWindow3", &UIController::confirmWindow3)
        .field("confirmWindow4", &UIController::confirmWindow4)
        .field("warningWindow", &UIController::warningWindow)
        .field("confirmAdWindow", &UIController::confirmAdWindow)
        .field("lvlText", &UIController::lvlText)
        .field("skillInfo", &UIController::skillInfo)
        .field("skillInfo2", &UIController::skillInfo2)
        .field("skillInfo3", &UIController::skillInfo3)
        .field("costText", &UIController::costText)
        .field("partsInfo1", &UIController::partsInfo1)
        .field("charStats", &UIController::charStats)
        .field("skillLock", &UIController::skillLock)
        .field("charLvl", &UIController::charLvl)
        .field("uiskillLvl", &UIController::uiskillLvl)
        .field("uiskillNumber", &UIController::uiskillNumber)
        .field("uiCost", &UIController::uiCost)
        .field("skinNumber", &UIController::skinNumber)
        .field("skinCost", &UIController::skinCost)
        .field("craftCost", &UIController::craftCost)
        .field("gunName", &UIController::gunName)
        .field("craftLockedMsg", &UIController::craftLockedMsg)
        .field("buttonConfirm", &UIController::buttonConfirm)
        .field("fadeCountdown", &UIController::fadeCountdown)
        .field("fadeCount", &UIController::fadeCount)
        .field("adsScript", &UIController::adsScript)
        .field("cost1", &UIController::cost1)
        .field("cost2", &UIController::cost2)
        .field("cost3", &UIController::cost3)
        .field("craftConfirmText", &UIController::craftConfirmText)
        .field("skinActiveText", &UIController::skinActiveText)
        .field("noDual", &UIController::noDual)
        .field("noLoginWindow", &UIController::noLoginWindow)
        .field("levelTitle", &UIController::levelTitle)
        .op("startFadeToBlack", &UIController::startFadeToBlack)
        .op("DisableButtons", &UIController::DisableButtons)
        .op("EnableButtons", &UIController::EnableButtons)
        .op("Pause", &UIController::Pause)
        .op("Resume", &UIController::Resume)
        .op("Quit", &UIController::Quit)
        .op("Menu", &UIController::Menu)
        .op("throwGrenade", &UIController::throwGrenade)
        .op("activeUlt", &UIController::activeUlt)
        .op("confirmRevive", &UIController::confirmRevive)
        .op("Revive", &UIController::Revive)
        .op("playAdGun", &UIController::playAdGun)
        .op("playAdBuff", &UIController::playAdBuff)
        .op("playAdLife", &UIController::playAdLife)
        .op("adRewardGun", &UIController::adRewardGun)
        .op("adRewardBuff", &UIController::adRewardBuff)
        .op("adRewardLife", &UIController::adRewardLife)
        .op("NoAdWarning", &UIController::NoAdWarning)
        .op("closeAdConfirm", &UIController::closeAdConfirm)
        .op("CloudWarning", &UIController::CloudWarning)
        .op("CloseWarning", &UIController::CloseWarning)
        .op("CloseCloudWarning", &UIController::CloseCloudWarning)
        .op("closeWindow", &UIController::closeWindow)
        .op("closeWindow2", &UIController::closeWindow2)
        .op("HideUI", &UIController::HideUI)
        .op("restart", &UIController::restart)
        .op("CheckCharacter", &UIController::CheckCharacter)
        .op("openBunny", &UIController::openBunny)
        .op("openMole", &UIController::openMole)
        .op("openCoon", &UIController::openCoon)
        .op("buySkill", &UIController::buySkill)
        .op("closeMenu", &UIController::closeMenu)
        .op("openBunnySkin", &UIController::openBunnySkin)
        .op("openMoleSkin", &UIController::openMoleSkin)
        .op("openCoonSkin", &UIController::openCoonSkin)
        .op("equipSkin", &UIController::equipSkin)
        .op("GunLog", &UIController::GunLog)
        .op("RefreshList", &UIController::RefreshList)
        .op("openCommon", &UIController::openCommon)
        .op("openRare", &UIController::openRare)
        .op("openUnique", &UIController::openUnique)
        .op("openEpic", &UIController::openEpic)
        .op("craftLocked", &UIController::craftLocked)
        .op("CloseMsg", &UIController::CloseMsg)
        .op("confirmGemItem", &UIController::confirmGemItem)
        .op("buyGemItem", &UIController::buyGemItem)
        .op("confirmAdItem", &UIController::confirmAdItem)
        .op("DeActiveSelect", &UIController::DeActiveSelect)
        .op("confirmCraft", &UIController::confirmCraft);
}

void UIController::Awake() {
    instance = this;
}

// Begins with the fade-in and the title fade, then brings the HUD in line with what the player
// already carries: the gun icon, the bonus markers and a ready ultimate. When there is no player
// yet, the second part is left out and the widgets stay as the scene set them.
void UIController::Start() {
    fadeText = true;
    fadeToBlack = false;
    fadeOutBlack = true;
    fadeCount = fadeCountdown;
    if (!levelTitle.empty()) showLevelTitle(levelTitle);

    PlayerController* player = PlayerController::instance.get();
    if (!player) return;
    if (Image* icon = currentGun.get()) {
        const auto& guns = player->availableGuns;
        // An index outside the list keeps the icon the scene came with; with two guns, 0 and 1
        // pass.
        if (player->currentGun >= 0 && player->currentGun < static_cast<int>(guns.size()))
            if (Gun* gun = guns[player->currentGun].get()) icon->sprite = gun->gunUI;
    }
    showExpBonus(player->expBuff);
    showPartsBonus(player->partsBuff);
    if (player->expBuff && player->partsBuff) stackBonusMarkers();
    if (player->ultCoolCounter <= 0 && ultButtonGlow) ultButtonGlow->SetActive(true);
}

// The flag names describe the black, the methods describe the picture: fadeOutBlack runs fadeIn,
// and fadeToBlack runs fadeOut. Each fade clears its own flag when it is done, so an idle frame
// costs three tests and the gun button check.
void UIController::Update() {
    float dt = Time::deltaTime();
    if (fadeOutBlack) fadeIn(dt);
    if (fadeToBlack) fadeOut(dt);
    if (fadeText) fadeTitle(dt);
    if (PlayerController* player = PlayerController::instance.get()) {
        // With exactly one gun there is nothing to switch to, so both buttons stop responding. The
        // value is written again on each frame, so a change made to it elsewhere lasts until the
        // next one.
        bool several = player->availableGuns.size() != 1;
        if (Button* b = switchGunButton.get()) b->interactable = several;
        if (Button* b = defaultButton.get()) b->interactable = several;
    }
}

// Counts fadeCount down with the controls hidden, then lowers the black by fadeSpeed per second.
// After the wait a frame may hide the controls and show them again a few lines later; the later
// call wins, so they end up visible once half the black is gone. Cutscenes skip the hiding, and
// the tutorial skips both the hiding and the showing.
void UIController::fadeIn(float dt) {
    fadeCount -= dt;
    LevelManager* session = LevelManager::instance.get();
    bool cutscene = session && session->isCutscene;
    bool tutorial = inTutorial();
    if (!cutscene && !tutorial) DisableButtons();
    if (fadeCount > 0) return;

    // Without a fade image there is nothing to wait for: the scene counts as faded in.
    Image* fade = fadeScreen.get();
    float alpha = 0;
    if (fade) {
        fade->color.a = math::moveTowards(fade->color.a, 0, fadeSpeed * dt);
        alpha = fade->color.a;
    }
    // In the camp the character selection screen hands the controls back when it closes; a camp
    // without that screen up would otherwise keep them hidden, pause button and all, for good.
    const bool selectionHandsBack = inCamp() && isOpen(selectScreen);
    if (alpha <= kControlsBackAlpha && !selectionHandsBack && !tutorial) EnableButtons();
    // The exact comparison relies on moveTowards stopping on its target and not passing it. The
    // counter is refilled so that a later fade-in waits again, and the image's object is switched
    // off, which is what fadeScreenShown reports.
    if (alpha == 0) {
        fadeOutBlack = false;
        fadeCount = fadeCountdown;
        if (fade) fade->gameObject()->SetActive(false);
    }
}

// Hides the controls on each frame of the fade, so nothing that shows them in between lasts. At
// full black the flag drops but the image stays up and the controls stay hidden. Without an image
// the fade ends at once.
void UIController::fadeOut(float dt) {
    DisableButtons();
    Image* fade = fadeScreen.get();
    if (!fade) {
        fadeToBlack = false;
        return;
    }
    fade->gameObject()->SetActive(true);
    fade->color.a = math::moveTowards(fade->color.a, 1, fadeSpeed * dt);
    if (fade->color.a == 1) fadeToBlack = false;
}

void UIController::fadeTitle(float dt) {
    Text* title = levelText.get();
    if (!title) {
        fadeText = false;
        return;
    }
    title->color.a = math::moveTowards(title->color.a, 0, kTitleFadePerSecond * dt);
    if (title->color.a == 0) fadeText = false;
}

// The fade-in has to be stopped here: with both flags set, Update would pull the same alpha toward
// 0 and toward 1 in one frame.
void UIController::startFadeToBlack() {
    fadeToBlack = true;
    fadeOutBlack = false;
}

void UIController::DisableButtons() {
    setTouchControls(false);
}

void UIController::EnableButtons() {
    setTouchControls(true);
}

// Both directions in one place so that hiding and showing stay exact mirrors.
void UIController::setTouchControls(bool shown) {
    bool camp = inCamp();
    SetActive(switchGunButton, shown);
    SetActive(defaultButton, shown);
    SetActive(joyStick2, shown);
    SetActive(pauseButton, shown);
    SetActive(currentGun, shown);
    SetActive(nextGun, shown);
    if (CloudPanel* cloud = CloudPanel::instance.get()) cloud->showOpenButton(shown);
    // In the camp these three are left as they are in both directions, and so are the glow and the
    // two timers further down. A change to this test has to be made in both places.
    if (!camp) {
        SetActive(ultButton, shown);
        SetActive(dashButton, shown);
        SetActive(grenadeButton, shown);
    }

    // The sign of x says where the stick is, so repeated calls move it once.
    if (Joystick* stick = joyStick.get())
        if (auto* rect = stick->gameObject()->GetComponent<RectTransform>()) {
            Vec2 p = rect->anchoredPosition();
            // A stick at x 200 is parked at -800 and comes back to 200, while a second hide at
            // -800 changes nothing. This works for a designed x strictly between 0 and 1000;
            // beyond that the sign no longer tells the two places apart.
            if (!shown && p.x > 0) rect->setAnchoredPosition({p.x - kStickParkOffset, p.y});
            if (shown && p.x < 0) rect->setAnchoredPosition({p.x + kStickParkOffset, p.y});
        }

    if (!camp) {
        if (GameObject* glow = ultButtonGlow.get()) {
            // Only the glow's image is switched, so the object's active flag goes on telling
            // whether the ultimate is ready. The cooldown and dash labels below are treated the
            // same way: the component goes off, the object stays as it was.
            bool active = shown ? glow->activeSelf() : glow->activeInHierarchy();
            if (active)
                if (Image* image = glow->GetComponent<Image>()) image->setEnabled(shown);
        }
        if (isOpen(ultCooldown)) ultCooldown->setEnabled(shown);
        if (isOpen(dashTimer)) dashTimer->setEnabled(shown);
    }

    Button* interact = interactButton.get();
    if (!interact) return;
    GameObject* object = interact->gameObject();
    // Hiding is skipped when the button is not on screen, but showing is not. A button that was
    // hidden here and then deactivated therefore still gets its images back, ready for the next
    // showInteract.
    if (!shown && !object->activeInHierarchy()) return;
    if (Image* own = object->GetComponent<Image>()) own->setEnabled(shown);
    // The icon: in the camp the second image of the button's tree, elsewhere the first.
    std::vector<Image*> images = object->GetComponentsInChildren<Image>(true);
    std::size_t icon = camp ? 1 : 0;
    if (icon < images.size()) images[icon]->setEnabled(shown);
    interact->interactable = shown;
}

void UIController::Pause() {
    // A second press while paused returns before anything is written or hidden again. Resume has
    // the matching test.
    if (isPaused) return;
    // A paused game may be closed or killed without another frame: what was saved is on disk.
    SaveSystem::flush();
    SetActive(pauseMenu, true);
    isPaused = true;
    setTimeScale(0);
    DisableButtons();
}

void UIController::Resume() {
    if (!isPaused) return;
    SetActive(pauseMenu, false);
    isPaused = false;
    // Time goes back to 1, not to whatever scale was running before the pause.
    setTimeScale(1);
    // The camp's pause menu also carries the cloud save results; they are cleared here so that the
    // next pause does not open with an old message.
    if (inCamp())
        if (GoogleSaveManager* cloud = GoogleSaveManager::instance.get())
            for (const Ref<Text>* label :
                 {&cloud->success1, &cloud->fail1, &cloud->fail2, &cloud->fail3})
                SetActive(*label, false);
    EnableButtons();
}

// Takes the pause down by hand, because Resume would bring the touch controls back while the
// screen is going black. The fade flags are set as in startFadeToBlack, and Menu follows after the
// delay.
void UIController::Quit() {
    DisableButtons();
    SetActive(pauseButton, false);
    fadeToBlack = true;
    fadeOutBlack = false;
    SetActive(pauseMenu, false);
    isPaused = false;
    setTimeScale(1);
    Invoke("Menu", kQuitDelay);
}

void UIController::Menu() {
    SceneManager::LoadScene(rules::kTitleScene);
}

void UIController::throwGrenade() {
    PlayerController* player = PlayerController::instance.get();
    // Nothing is thrown at a count of 0, so the count cannot fall below 0 here.
    if (!player || player->bomb1 <= 0) return;
    // The grenade leaves from the gun in hand; without one there is nowhere to throw it from.
    Gun* gun = Gun::instance.get();
    if (!gun) return;
    // The pin and the grenade start from the same point, 0.3 above the gun, and share its
    // rotation.
    Vec3 at = gun->transform().position() + Vec3(0, kGrenadeLift, 0);
    float rotation = gun->transform().rotation();
    if (GameObject* pin = player->grenadePin.get()) Instantiate(pin, at, rotation);
    if (GameObject* grenade = player->Grenade.get()) Instantiate(grenade, at, rotation);
    player->bomb1 -= 1;
    showGrenades(player->bomb1);
}

void UIController::activeUlt() {
    // A request: the player's next unlocked frame starts the ultimate when it is ready.
    if (PlayerController* player = PlayerController::instance.get()) player->isUltActive = true;
}

void UIController::confirmRevive() {
    Revive();
}

// The paid way back from the death screen: finds the price, takes the gems, lets PlayerHealth do
// the reviving, then closes the screen and saves. The checks come before the first change, so a
// refused revive leaves the session as it was.
void UIController::Revive() {
    PlayerController* player = PlayerController::instance.get();
    LevelManager* session = LevelManager::instance.get();
    if (!player || !session) return;
    // The price follows the revives that are left, 30 gems at two and 50 at one. With any other
    // count the method ends without a charge or a window.
    int price = 0;
    if (player->reviveCount == 2)
        price = kFirstReviveGems;
    else if (player->reviveCount == 1)
        price = kSecondReviveGems;
    else
        return;
    // A balance equal to the price is enough: 30 gems at the first price leave 0. On a refusal the
    // death screen stays open under the warning.
    if (session->currentGems < price) {
        SetActive(notEnoughWindow, true);
        return;
    }
    session->currentGems -= price;
    showGems(session->currentGems);
    if (PlayerHealth* health = PlayerHealth::instance.get()) health->Revive();
    SetActive(deathScreen, false);
    if (CharTracker* profile = CharTracker::instance.get()) profile->SavePlayer();
    setTimeScale(1);
}

void UIController::playAdGun() {
    if (AdsManager* ads = adsScript.get()) ads->ShowRewardedAdGun();
}

void UIController::playAdBuff() {
    if (AdsManager* ads = adsScript.get()) ads->ShowRewardedAdBuff();
}

void UIController::playAdLife() {
    if (AdsManager* ads = adsScript.get()) ads->ShowRewardedAdLife();
}

// The reward is handed over before the window closes. closeAdConfirm also gives back movement and
// normal time.
void UIController::adRewardGun() {
    if (VendingMachine2* machine = VendingMachine2::instance.get()) machine->PlayAd();
    closeAdConfirm();
    EnableButtons();
}

// The reward is left as a flag on the player, in the way buyGemItem leaves confirmBuy. This method
// itself only closes the windows and gives time and controls back.
void UIController::adRewardBuff() {
    if (PlayerController* player = PlayerController::instance.get()) player->confirmAdBuy = true;
    closeWindow();
    setTimeScale(1);
    EnableButtons();
}

// The same revival as in Revive, but with no price, no look at the revives left and no save of its
// own.
void UIController::adRewardLife() {
    if (PlayerHealth* health = PlayerHealth::instance.get()) health->Revive();
    SetActive(deathScreen, false);
    setTimeScale(1);
}

// In a level the window just appears. In the camp it also stops time and holds the player, and
// closeWindow2 is the method that lifts all of that.
void UIController::NoAdWarning() {
    SetActive(noAdWindow, true);
    if (!inCamp()) return;
    setTimeScale(0);
    allowMove(false);
    DisableButtons();
}

void UIController::showAutosave(bool shown) {
    SetActive(autosaveText, shown);
}

// Reports whether the quit was started, which is true on every call here. The scene itself changes
// later, after the delay in Quit.
bool UIController::quitToTitle() {
    Quit();
    return true;
}

void UIController::showNoLoginWindow() {
    SetActive(noLoginWindow, true);
    DisableButtons();
}

void UIController::closeAdConfirm() {
    SetActive(confirmAdWindow, false);
    allowMove(true);
    setTimeScale(1);
    EnableButtons();
}

void UIController::CloudWarning() {
    if (GoogleSaveManager* cloud = GoogleSaveManager::instance.get())
        SetActive(cloud->cloudNotice, true);
}

void UIController::CloseWarning() {
    if (GoogleSaveManager* cloud = GoogleSaveManager::instance.get()) {
        SetActive(cloud->cloudNotice, false);
        SetActive(cloud->notLoggedIn, false);
        SetActive(cloud->cover, false);
    }
}

void UIController::CloseCloudWarning() {
    SetActive(noLoginWindow, false);
    EnableButtons();
}

// Serves as the close button of several windows and picks its branch by what the scene has set up.
// All five references must be set for the camp branch; with one missing, the level branch runs and
// closes the two warnings instead.
void UIController::closeWindow() {
    // The camp has the shop windows; a level only has the two warnings.
    if (warningWindow && confirmWindow && confirmWindow2 && confirmWindow3 && confirmWindow4) {
        SetActive(warningWindow, false);
        SetActive(confirmWindow, false);
        SetActive(confirmWindow2, false);
        SetActive(confirmWindow3, false);
        SetActive(notEnoughWindow2, false);
        // Only the gem item window took hold of the player by itself, through openPanel, so only
        // its closing lets go. The other windows lie over the character menu or the gun log, which
        // go on holding the player until they are closed.
        if (isOpen(confirmWindow4)) {
            setTimeScale(1);
            SetActive(confirmWindow4, false);
            allowMove(true);
            EnableButtons();
        }
    } else {
        SetActive(notEnoughWindow, false);
        SetActive(noAdWindow, false);
    }
    spawnConfirm();
}

void UIController::closeWindow2() {
    bool camp = inCamp();
    if (isOpen(notEnoughWindow)) SetActive(notEnoughWindow, false);
    if (isOpen(noAdWindow)) {
        SetActive(noAdWindow, false);
        // The controls stay hidden when the warning lay over a purchase window that is still open,
        // since that window still needs them out of the way.
        if (camp && !isOpen(confirmWindow4) && !isOpen(confirmAdWindow)) EnableButtons();
    }
    // In the camp time and movement come back on each call, whichever of the two warnings was open
    // and even if neither was.
    if (camp) {
        setTimeScale(1);
        allowMove(true);
    }
}

void UIController::HideUI() {
    SetActive(healthBar, false);
    SetActive(healthText, false);
    SetActive(expBar, false);
    SetActive(expPlusText, false);
    SetActive(expSlider, false);
    SetActive(ammo1, false);
    SetActive(ammo2, false);
    SetActive(bigAmmo, false);
    SetActive(bomb1, false);
    SetActive(coins, false);
    SetActive(gems, false);
    SetActive(joyStick, false);
    SetActive(joyStick2, false);
    SetActive(dashButton, false);
    SetActive(Ult, false);
    SetActive(ultButton, false);
    SetActive(grenadeButton, false);
    SetActive(switchGunButton, false);
    SetActive(currentGun, false);
    SetActive(nextGun, false);
    SetActive(pauseButton, false);
    SetActive(ultTimer, false);
    SetActive(ultCooldown, false);
    SetActive(dashTimer, false);
    // Here the image is switched off and the object left alone, unlike the widgets above.
    // showsInfiniteAmmo looks at the object, so this line does not change its answer.
    if (Image* marker = Infinite.get()) marker->setEnabled(false);
}

void UIController::restart() {
    if (LevelManager* session = LevelManager::instance.get()) session->restart();
}

void UIController::DeActiveSelect() {
    SetActive(selectScreen, false);
}

// The effect shown on a click is created as a child of this controller, at the controller's own
// place and not at the button that was pressed.
void UIController::spawnConfirm() {
    GameObject* effect = buttonConfirm.get();
    if (!effect) return;
    Instantiate(effect, transform().position(), transform().rotation(), &transform());
}

// ---- the character menu ----

namespace {

// The character whose traits the menu takes: the one the active trait manager stands for.
int traitCharacter() {
    TraitManager* traits = TraitManager::instance.get();
    if (!traits) return -1;
    // Tried in this order, so the first flag wins if more than one is set. The -1 for none matches
    // no panel, which leaves the trait buttons of all panels inert.
    return traits->isBunny     ? rules::kBunny
           : traits->isMole    ? rules::kMole
           : traits->isRaccoon ? rules::kRaccoon
                               : -1;
}

// Hands out a pointer to the profile's own list handle, not a copy. The handle may itself be
// empty, so callers test the pointer, then the handle, then the index before reading an entry.
const SharedIntList* profileTraits(int character) {
    CharTracker* profile = CharTracker::instance.get();
    if (!profile) return nullptr;
    if (character == rules::kBunny) return &profile->bunnyTrait;
    if (character == rules::kMole) return &profile->moleTrait;
    if (character == rules::kRaccoon) return &profile->raccTrait;
    return nullptr;
}

// The owned-skin list of a character on the hero's skin manager.
const SharedIntList* ownedSkins(const SkinManager& skins, int character) {
    if (character == rules::kBunny) return &skins.Bunny;
    if (character == rules::kMole) return &skins.Mole;
    if (character == rules::kRaccoon) return &skins.Raccoon;
    if (character == rules::kCaptain) return &skins.Captain;
    return nullptr;
}

// A missing label gives an empty string, so texts put together from a label and a number still
// show the number.
std::string textOf(const Ref<Text>& label) {
    Text* t = label.get();
    return t ? t->text : std::string();
}

}  // namespace

// Opens the menu on the character in play. The level has to be read before a trait is clicked,
// because skillParam compares against charLvl.
void UIController::CheckCharacter() {
    if (Animator* a = anim.get()) a->SetTrigger("Open");
    SetActive(charTraitsMenu, true);
    showCharStats();
    const int k = traitCharacter();
    ExpManager* exp = ExpManager::instance.get();
    if (k >= 0) {
        // Falls back to 0 when the levels are missing or the list is too short, so traits that ask
        // for level 1 or more give the warning window instead of being offered.
        charLvl = 0;
        if (exp && exp->Levels && std::size_t(k) < exp->Levels->size())
            charLvl = (*exp->Levels)[std::size_t(k)];
        setText(lvlText, hud::charLevel(charLvl));
        openCharacter(k);
    }
    // openCharacter holds the player too, but it is skipped when no character matched; this call
    // covers that case.
    allowMove(false);
    DisableButtons();
}

void UIController::openBunny() {
    openCharacter(rules::kBunny);
}

void UIController::openMole() {
    openCharacter(rules::kMole);
}

void UIController::openCoon() {
    openCharacter(rules::kRaccoon);
}

// Any character's panel can be looked at, but only the character in play can take a trait: the
// trait acts on the hero standing at the locker, so the other panels' buttons stay inert.
void UIController::openCharacter(int k) {
    SetActive(statsMenu, true);
    SetActive(skinsMenu, false);
    // The panels are picked by position, so the scene has to list them in the order of the
    // character constants in rules. The skin panels in openSkins depend on the same order.
    for (std::size_t i = 0; i < characterInfo.size(); ++i) SetActive(characterInfo[i], int(i) == k);
    for (const Ref<GameObject>& skins : characterSkin) SetActive(skins, false);
    allowMove(false);

    // The conversion turns a negative k into a huge number, so this one test rejects values below
    // 0 as well as those past the end.
    GameObject* panel =
        std::size_t(k) < characterInfo.size() ? characterInfo[std::size_t(k)].get() : nullptr;
    SkillList* list = panel ? panel->GetComponentInChildren<SkillList>(true) : nullptr;
    if (!list) return;
    const SharedIntList* taken = profileTraits(k);
    const bool inPlay = k == traitCharacter();
    for (std::size_t i = 0; i < list->Skills.size(); ++i) {
        Button* button = list->Skills[i].get();
        if (!button) continue;
        button->interactable = inPlay;
        SkillUnlock* unlock = button->GetComponent<SkillUnlock>();
        // Entry i of the profile's list belongs to button i of the panel, and a value of 1 means
        // taken. Locks are taken off here but not put back, so an entry that is not 1 leaves the
        // lock as it stands.
        if (unlock && taken && *taken && i < (*taken)->size() && (**taken)[i] == 1)
            SetActive(unlock->Lock, false);
    }
}

void UIController::showCharStats() {
    PlayerController* p = PlayerController::instance.get();
    PlayerHealth* health = PlayerHealth::instance.get();
    if (!p) return;
    const int maxHealth = health ? health->maxHealth : 0;
    // The critical chances are held as fractions, so 0.25 goes to the text as 25. Without a
    // PlayerHealth the health line shows 0.
    setText(charStats, "SPD : " + hud::number(p->moveSpeed) +
                           "\nHP : " + std::to_string(maxHealth) +
                           "\nCRIT : " + hud::number(p->gunCrit1 * 100.0f) + "% / " +
                           hud::number(p->gunCrit2 * 100.0f) + "%");
}

void UIController::skillParam(const Ref<GameObject>& Lock, int skillNumber, int Cost, int skillLvl,
                              const std::string& Info) {
    // Kept in members because the confirm button calls buySkill without arguments. The last button
    // clicked decides what is bought.
    skillLock = Lock;
    uiskillNumber = skillNumber;
    uiskillLvl = skillLvl;
    uiCost = Cost;
    // The level is tested first, so a trait out of reach gives the warning whatever its lock
    // shows; level 5 is enough for a trait that asks for 5. After that, a visible lock leads to
    // the offer, and a hidden or missing one means the trait is already taken and just its
    // description is shown.
    if (charLvl < skillLvl) {
        setText(skillInfo2, Info);
        SetActive(warningWindow, true);
    } else if (isOpen(Lock)) {
        setText(costText, textOf(cost1));
        setText(skillInfo, Info);
        SetActive(confirmWindow, true);
    } else {
        setText(skillInfo3, Info);
        SetActive(confirmWindow2, true);
    }
    spawnConfirm();
}

void UIController::buySkill() {
    // One confirm button serves traits and skins. skinParam sets the number to 0, so any other
    // value means the last click was on a trait.
    if (uiskillNumber != 0) {
        SetActive(skillLock, false);
        // Taking the trait saves the profile at once.
        if (TraitManager* traits = TraitManager::instance.get()) traits->TakeTrait(uiskillNumber);
        // Shown after TakeTrait, so a trait that changes speed, health or critical chances appears
        // in the numbers behind the window.
        showCharStats();
        closeWindow();
        return;
    }
    buySkin();
}

void UIController::openBunnySkin() {
    openSkins(rules::kBunny);
}

void UIController::openMoleSkin() {
    openSkins(rules::kMole);
}

void UIController::openCoonSkin() {
    openSkins(rules::kRaccoon);
}

// As with traits, another character's skins can be looked at but not bought or worn here: they
// would go to the hero in play.
void UIController::openSkins(int k) {
    SetActive(statsMenu, false);
    SetActive(skinsMenu, true);
    for (const Ref<GameObject>& info : characterInfo) SetActive(info, false);
    for (std::size_t i = 0; i < characterSkin.size(); ++i) SetActive(characterSkin[i], int(i) == k);

    GameObject* panel =
        std::size_t(k) < characterSkin.size() ? characterSkin[std::size_t(k)].get() : nullptr;
    SkinSelector* selector = panel ? panel->GetComponentInChildren<SkinSelector>(true) : nullptr;
    if (!selector) return;
    SkinManager* skins = SkinManager::instance.get();
    const SharedIntList* owned = skins ? ownedSkins(*skins, k) : nullptr;
    // Without a skin manager no panel counts as in play, so the buttons can be seen but not
    // pressed.
    const bool inPlay = skins && skins->slot() == k;
    for (std::size_t i = 0; i < selector->skins.size(); ++i) {
        Button* button = selector->skins[i].get();
        if (!button) continue;
        button->interactable = inPlay;
        SkillUnlock* unlock = button->GetComponent<SkillUnlock>();
        // Entry i of the owned list belongs to button i. A 1, as written by buySkin, takes the
        // lock off the next time the panel opens.
        if (unlock && owned && *owned && i < (*owned)->size() && (**owned)[i] == 1)
            SetActive(unlock->Lock, false);
    }
}

void UIController::skinParam(const Ref<GameObject>& Lock, int Cost, int skinNum) {
    skillLock = Lock;
    skinCost = Cost;
    skinNumber = skinNum;
    // Marks the choice as a skin for buySkill; a trait number left from an earlier click would buy
    // that trait instead.
    uiskillNumber = 0;
    if (isOpen(Lock)) {
        setText(costText, textOf(cost2));
        // The price is added to the end of the label's text, so the wording in cost3 has to read
        // well with a number after it.
        setText(skillInfo, textOf(cost3) + std::to_string(Cost));
        SetActive(confirmWindow, true);
    } else {
        setText(skillInfo3, textOf(skinActiveText));
        SetActive(confirmWindow2, true);
        // An owned skin needs no second step: it is put on by this click, and the window just
        // reports it.
        equipSkin(skinNumber);
    }
    spawnConfirm();
}

void UIController::equipSkin(int skinNum) {
    if (SkinManager* skins = SkinManager::instance.get()) skins->equipSkin(skinNum);
}

// Bought, a skin is owned but not yet worn: choosing it again puts it on.
void UIController::buySkin() {
    LevelManager* session = LevelManager::instance.get();
    // A missing session is handled like too few gems. Having exactly the price is enough and
    // leaves 0.
    if (!session || session->currentGems < skinCost) {
        SetActive(notEnoughWindow, true);
        spawnConfirm();
    } else {
        SetActive(skillLock, false);
        session->currentGems -= skinCost;
        showGems(session->currentGems);
        if (SkinManager* skins = SkinManager::instance.get()) {
            // The list is that of the hero in play. This agrees with the panel on screen because
            // openSkins makes the buttons of other characters inert.
            const SharedIntList* owned = ownedSkins(*skins, skins->slot());
            if (owned && *owned && skinNumber >= 0 && std::size_t(skinNumber) < (*owned)->size())
                (*owned)->set(std::size_t(skinNumber), 1);
            skins->currentSkinCode = skinNumber;
        }
        closeWindow();
    }
    if (CharTracker* profile = CharTracker::instance.get()) profile->SavePlayer();
}

// Closes the gun log and the character menu, whichever of them is open, and then frees the player
// in any case. The log is left with its common list on and the others off.
void UIController::closeMenu() {
    if (isOpen(gunLogMenu)) {
        SetActive(gunLogMenu, false);
        SetActive(commonGuns, true);
        SetActive(rareGuns, false);
        SetActive(uniqueGuns, false);
        SetActive(epicGuns, false);
        setTimeScale(1);
    }
    if (isOpen(charTraitsMenu)) {
        SetActive(charTraitsMenu, false);
        SetActive(skinsMenu, false);
        // A window left open over the menu goes with it.
        SetActive(confirmWindow, false);
        SetActive(confirmWindow2, false);
        SetActive(warningWindow, false);
        setTimeScale(1);
    }
    allowMove(true);
    EnableButtons();
}

// ---- the gun log and the camp's shop windows ----

void UIController::openPanel() {
    // The shared first half of opening a window in the camp. Time goes on running; closing has to
    // call allowMove(true) and EnableButtons.
    allowMove(false);
    DisableButtons();
}

// Turns all four lists on at once and leaves it to the delayed RefreshList to hide three of them.
// The backdrop starts in the common tint, which matches the list that remains.
void UIController::GunLog() {
    if (Animator* a = anim.get()) a->SetTrigger("Open");
    SetActive(gunLogMenu, true);
    if (Image* backdrop = gunRackColor.get()) backdrop->color = kGunTabTints[0];
    for (const Ref<GameObject>* list : {&commonGuns, &rareGuns, &uniqueGuns, &epicGuns})
        SetActive(*list, true);
    Invoke("RefreshList", kGunLogSettleSeconds);
    openPanel();
}

// commonGuns is not touched, because GunLog has already switched it on and it is the tab to be
// left showing.
void UIController::RefreshList() {
    SetActive(rareGuns, false);
    SetActive(uniqueGuns, false);
    SetActive(epicGuns, false);
    if (Image* backdrop = gunRackColor.get()) backdrop->color = kGunTabTints[0];
}

void UIController::showGunTab(int tab) {
    const Ref<GameObject>* lists[] = {&commonGuns, &rareGuns, &uniqueGuns, &epicGuns};
    // The tab must be 0 to 3, as it also picks the tint below without a check. The lists and the
    // tints have to keep the same order: tab 2 shows uniqueGuns on the third tint.
    for (int i = 0; i < 4; ++i) SetActive(*lists[i], i == tab);
    if (Image* backdrop = gunRackColor.get()) backdrop->color = kGunTabTints[tab];
    spawnConfirm();
}

void UIController::openCommon() {
    showGunTab(0);
}

void UIController::openRare() {
    showGunTab(1);
}

void UIController::openUnique() {
    showGunTab(2);
}

void UIController::openEpic() {
    showGunTab(3);
}

void UIController::craftLocked() {
    // Clicks are ignored while the message is up, so each showing has one timer. Otherwise the
    // timer of an earlier click could close a message that has just appeared.
    if (isOpen(craftLockedMsg)) return;
    SetActive(craftLockedMsg, true);
    Invoke("CloseMsg", kCraftLockedSeconds);
}

void UIController::CloseMsg() {
    SetActive(craftLockedMsg, false);
}

void UIController::confirmGemItem() {
    SetActive(confirmWindow4, true);
    openPanel();
}

// Sets a flag and leaves the purchase to the code that reads it. The window stays open until
// closeShopWindow or the close button takes it down.
void UIController::buyGemItem() {
    if (PlayerController* player = PlayerController::instance.get()) player->confirmBuy = true;
}

void UIController::confirmAdItem() {
    SetActive(confirmAdWindow, true);
    openPanel();
}

void UIController::closeShopWindow() {
    closeWindow();
}

void UIController::showNotEnoughGems() {
    SetActive(notEnoughWindow, true);
}

// Remembers the gun by name and price for confirmCraft and takes no parts yet. The name has to
// equal that of a pickup object, since that is how the gun is found later.
void UIController::craftGun(int Cost, const std::string& Name) {
    gunName = Name;
    craftCost = Cost;
    setText(partsInfo1, textOf(craftConfirmText) + std::to_string(Cost));
    SetActive(confirmWindow3, true);
    spawnConfirm();
}

void UIController::confirmCraft() {
    LevelManager* session = LevelManager::instance.get();
    PickupManager* pickups = PickupManager::instance.get();
    if (!session || !pickups) return;
    // Collected before any parts are taken, so the branches below can still refuse. Each pickup
    // whose name matches is kept, and a name used twice would put out two guns for one price.
    std::vector<GameObject*> guns;
    for (const Ref<GameObject>& t : pickups->gunPickups)
        if (GameObject* o = t.get(); o && o->name == gunName) guns.push_back(o);
    // Holding exactly the price is enough: 40 parts for a gun that costs 40 leave 0. On a shortage
    // the confirm window stays open under the warning.
    if (session->currentParts < craftCost) {
        SetActive(notEnoughWindow2, true);
    } else if (guns.empty()) {
        // Parts are only taken for a gun that can be made.
        Log::error("no gun pickup named \"" + gunName + "\" to craft; no parts were taken");
        SetActive(confirmWindow3, false);
    } else {
        session->currentParts -= craftCost;
        showParts(session->currentParts);
        // The gun appears at the set spawn point, or at this controller's own position with no
        // turn when none is set.
        GameObject* spot = pickups->pickupSpawn1.get();
        const Vec3 at = spot ? spot->transform().position() : transform().position();
        const float turn = spot ? spot->transform().rotation() : 0.0f;
        for (GameObject* gun : guns) {
            Instantiate(pickups->spawnEffect.get(), at, turn);
            Instantiate(gun, at, turn);
        }
        closeWindow();
        SetActive(gunLogMenu, false);
        // Unlike closeMenu, which leaves the common list on, this switches off all four; GunLog
        // turns them on again at the next opening.
        for (const Ref<GameObject>* list : {&commonGuns, &rareGuns, &uniqueGuns, &epicGuns})
            SetActive(*list, false);
        // closeWindow lets the player go just for the gem item window, so the hold taken by the
        // gun log has to be lifted here.
        allowMove(true);
        EnableButtons();
        if (CharTracker* profile = CharTracker::instance.get()) profile->SavePlayer();
    }
    spawnConfirm();
}

// ---- the HUD facade ----

void UIController::showAmmo(int count) {
    setText(ammo1, hud::counter(count));
}

void UIController::showInfiniteAmmo(bool infinite) {
    GameObject* marker = objectOf(Infinite);
    if (marker) marker->SetActive(infinite);
    // The number is blanked while the marker is up. Switching the marker off does not bring it
    // back; that takes a call of showAmmo.
    if (infinite) setText(ammo1, "");
}

bool UIController::showsInfiniteAmmo() const {
    GameObject* marker = objectOf(Infinite);
    // Asks whether the marker is active together with its parents, so a marker inside a hidden
    // group counts as not shown.
    return marker && marker->activeInHierarchy();
}

void UIController::showGrenades(int count) {
    setText(bomb1, hud::counter(count));
}

void UIController::showCoins(int count) {
    setText(coins, hud::counter(count));
}

void UIController::showGems(int count) {
    setText(gems, hud::counter(count));
}

void UIController::showParts(int count) {
    setText(parts, hud::counter(count));
}

void UIController::showPartsPanel(bool shown) {
    SetActive(partsUI, shown);
}

void UIController::showHealth(int current, int maximum, bool withMaximum) {
    if (Slider* s = healthSlider.get()) {
        // The maximum goes in before the value, so that a value above the old maximum is not
        // measured against it. Without withMaximum the bar keeps its range, though the text still
        // shows the maximum passed in.
        if (withMaximum) s->setMaxValue(static_cast<float>(maximum));
        s->setValue(static_cast<float>(current));
    }
    setText(healthText, hud::health(current, maximum));
}

void UIController::showBossHealth(int current, int maximum) {
    if (Slider* s = bossHealthSlider.get()) {
        s->setMaxValue(static_cast<float>(maximum));
        s->setValue(static_cast<float>(current));
    }
}

// For hits during the fight: the bar keeps the range set by the call with two values, which
// therefore has to come first.
void UIController::showBossHealth(int current) {
    if (Slider* s = bossHealthSlider.get()) s->setValue(static_cast<float>(current));
}

// The bar sits on its plate with the boss's name: the whole group shows and hides.
void UIController::showBossBar(bool shown) {
    Slider* s = bossHealthSlider.get();
    if (!s) return;
    Transform* plate = s->transform().parent();
    // A slider without a parent is shown or hidden by itself.
    SetActive(plate ? plate->gameObject() : s->gameObject(), shown);
}

void UIController::tintHealthBar(bool hurt) {
    if (Image* bar = healthBar.get()) bar->color = hurt ? kHurtTint : kWhite;
}

// Starts the bar full, with the points as both maximum and value. The shield text takes the place
// of the health text until lowerShield swaps them back.
void UIController::raiseShield(int points) {
    if (Slider* s = shieldSlider.get()) {
        s->setMaxValue(static_cast<float>(points));
        s->setValue(static_cast<float>(points));
    }
    setText(shieldText, std::to_string(points));
    SetActive(shieldBar, true);
    SetActive(shieldSlider, true);
    SetActive(shieldText, true);
    SetActive(healthText, false);
}

// Keeps the maximum from raiseShield: after a shield of 50, a call with 20 shows 20 out of 50.
void UIController::showShield(int points) {
    if (Slider* s = shieldSlider.get()) s->setValue(static_cast<float>(points));
    setText(shieldText, std::to_string(points));
}

void UIController::lowerShield() {
    SetActive(shieldBar, false);
    SetActive(shieldSlider, false);
    SetActive(shieldText, false);
    SetActive(healthText, true);
}

// Two revives left shows every option the scene set up; one hides the first paid revive in
// favour of the second; none leaves only the restart.
void UIController::showDeathScreen(int revivesLeft) {
    SetActive(deathScreen, true);
    // A scene may list fewer than three buttons; a missing position gives null instead of a read
    // past the end.
    auto button = [&](std::size_t i) -> GameObject* {
        return i < reviveButtons.size() ? reviveButtons[i].get() : nullptr;
    };
    // Counts other than 1 and 0 change no button. Position 1 is the first paid revive and position
    // 2 the second, and nothing here turns a hidden one on again except position 2 at a count of
    // 1.
    if (revivesLeft == 1) {
        SetActive(button(1), false);
        SetActive(button(2), true);
    } else if (revivesLeft == 0) {
        for (std::size_t i = 0; i < 3; ++i) SetActive(button(i), false);
    }
}

void UIController::showExp(int exp, int expToNextLevel) {
    if (Slider* s = expSlider.get()) {
        // The maximum first, so a value past the old maximum is not cut down to it.
        s->setMaxValue(static_cast<float>(expToNextLevel));
        s->setValue(static_cast<float>(exp));
    }
}

void UIController::showCharLevel(int level) {
    setText(charLvlText, hud::charLevel(level));
}

void UIController::showLevelUp() {
    if (Animator* a = anim.get()) a->SetTrigger("Lvlup");
}

void UIController::showExpBonus(bool shown) {
    SetActive(expPlusText, shown);
}

void UIController::showPartsBonus(bool shown) {
    SetActive(partsPlusText, shown);
}

void UIController::stackBonusMarkers() {
    if (Text* marker = partsPlusText.get())
        if (auto* rect = marker->GetComponent<RectTransform>()) {
            Vec2 p = rect->anchoredPosition();
            rect->setAnchoredPosition({p.x, p.y - kMarkerStackOffset});
        }
}

void UIController::openCombo() {
    SetActive(comboText, true);
    SetActive(comboNumber, true);
}

// The number goes back to "0" before it is hidden, so the next combo does not open on the old
// count. The experience line closes here too, although it is opened separately by showComboExp.
void UIController::closeCombo() {
    setText(comboNumber, "0");
    SetActive(comboText, false);
    SetActive(comboNumber, false);
    SetActive(comboEXP, false);
}

// The colour marks the combo's tiers and is never reset within the scene.
void UIController::showCombo(int count) {
    if (Animator* a = anim.get()) a->SetTrigger("ComboUp");
    setText(comboNumber, std::to_string(count));
    Text* number = comboNumber.get();
    if (!number) return;
    // Red is tested first because a count of 200 would pass the yellow test as well. Counts up to
    // 99 leave the colour as it is.
    if (count >= kComboRedFrom)
        number->color = kComboRed;
    else if (count >= kComboYellowFrom)
        number->color = kComboYellow;
}

void UIController::showComboExp(int exp) {
    setText(comboEXP, hud::expGain(exp));
    SetActive(comboEXP, true);
}

void UIController::showRunTimer(float seconds) {
    setText(timer, hud::clock(seconds));
}

void UIController::showBuffTimer(float seconds) {
    SetActive(buffTimer, true);
    setText(buffTimer, hud::clock(seconds));
}

void UIController::showUltTimer(float seconds) {
    SetActive(Ult, true);
    SetActive(ultTimer, true);
    setText(ultTimer, hud::clock(seconds));
}

void UIController::showRunTimerLabel(bool shown) {
    SetActive(timer, shown);
}

void UIController::hideBuffTimer() {
    SetActive(buffTimer, false);
}

bool UIController::ultTimerShown() const {
    const Text* label = ultTimer.get();
    // The label can be off in two ways, by its own component or by its object or a parent, and
    // both are checked.
    return label && label->enabled() && label->gameObject()->activeInHierarchy();
}

namespace {

template <typename R>
RectTransform* rectOf(const R& widget) {
    GameObject* g = objectOf(widget);
    return g ? g->GetComponent<RectTransform>() : nullptr;
}

}  // namespace

// The empty result means there is no timer to move, which a caller can tell apart from a timer
// that sits at 0, 0. dualGunPosition answers in the same way.
std::optional<Vec2> UIController::buffTimerPosition() const {
    if (RectTransform* r = rectOf(buffTimer)) return r->anchoredPosition();
    return std::nullopt;
}

void UIController::moveBuffTimer(Vec2 position) {
    if (RectTransform* r = rectOf(buffTimer)) r->setAnchoredPosition(position);
}

std::optional<Vec2> UIController::dualGunPosition() const {
    if (RectTransform* r = rectOf(dualGun)) return r->anchoredPosition();
    return std::nullopt;
}

void UIController::moveDualGun(Vec2 position) {
    if (RectTransform* r = rectOf(dualGun)) r->setAnchoredPosition(position);
}

void UIController::hideUltTimer() {
    SetActive(ultTimer, false);
    SetActive(Ult, false);
}

void UIController::showCurrentGun(const std::string& sprite) {
    showSprite(currentGun, sprite);
}

// Blank means the image is off, not an empty white box.
void UIController::showNextGun(const std::string& sprite) {
    if (Image* image = imageOn(nextGun)) {
        image->sprite = sprite;
        image->setEnabled(true);
    }
}

void UIController::hideNextGun() {
    // The image goes off but the object stays active, so showNextGun can bring it back by enabling
    // the image alone.
    if (Image* image = imageOn(nextGun)) image->setEnabled(false);
}

void UIController::showDualGun(bool shown) {
    SetActive(dualGun, shown);
}

void UIController::showNoDual(bool shown) {
    SetActive(noDual, shown);
}

void UIController::showUltMarker() {
    SetActive(Ult, true);
}

void UIController::hideGunDisabled() {
    if (GameObject* marker = objectOf(Disabled))
        if (marker->activeInHierarchy()) marker->SetActive(false);
}

void UIController::lockDash() {
    setInteractable(dashButton, false);
}

void UIController::showDashCooldown(float secondsLeft) {
    SetActive(dashTimer, true);
    setText(dashTimer, hud::cooldown(secondsLeft));
}

void UIController::showDashReady() {
    setInteractable(dashButton, true);
    SetActive(dashTimer, false);
}

// Switches the Button component itself and leaves interactable as it is, so this hold and a lock
// set through interactable do not overwrite each other.
void UIController::enableGrenadeButton(bool enabled) {
    if (Button* b = grenadeButton.get()) b->setEnabled(enabled);
}

void UIController::enableUltButton(bool enabled) {
    if (Button* b = ultButton.get()) b->setEnabled(enabled);
}

// Blocks the button and takes the glow away without showing a countdown; showUltCooldown does the
// same and adds the seconds left. showUltReady undoes both.
void UIController::lockUlt() {
    setInteractable(ultButton, false);
    SetActive(ultButtonGlow, false);
}

void UIController::showUltCooldown(float secondsLeft) {
    setInteractable(ultButton, false);
    SetActive(ultCooldown, true);
    setText(ultCooldown, hud::cooldown(secondsLeft));
    SetActive(ultButtonGlow, false);
}

void UIController::showUltReady() {
    setInteractable(ultButton, true);
    SetActive(ultButtonGlow, true);
    SetActive(ultCooldown, false);
}

void UIController::showInteract(bool shown) {
    SetActive(interactButton, shown);
}

void UIController::showLevelTitle(const std::string& title) {
    setText(levelText, title);
}

// The flag is set from Start until the black is fully gone, so the wait before the picture begins
// to clear counts as fading in too.
bool UIController::fadingIn() const {
    return fadeOutBlack;
}

bool UIController::fadeScreenShown() const {
    Image* fade = fadeScreen.get();
    return fade && fade->gameObject()->activeInHierarchy();
}

bool UIController::paused() const {
    return isPaused;
}

// An empty result means the scene has no such stick, which is different from a stick at rest.
// aimStick works the same way for the second one.
std::optional<Vec2> UIController::moveStick() const {
    if (Joystick* stick = joyStick.get()) return stick->Direction();
    return std::nullopt;
}

std::optional<Vec2> UIController::aimStick() const {
    if (Joystick* stick = joyStick2.get()) return stick->Direction();
    return std::nullopt;
}

bool UIController::aimStickSteeredByDevice() const {
    return EventSystem::get().heldFromDesktop(joyStick2.get());
}

MD_REGISTER_COMPONENT(UIController)

}  // namespace md
