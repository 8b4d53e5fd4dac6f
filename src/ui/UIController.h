#pragma once
// The in-run interface of a playable scene (levels and the camp): every HUD element and panel,
// which gameplay reaches through the `Hud` operations it implements, plus the interface's own
// behaviours: the fades from and to black, the fading level title, hiding and showing the touch
// controls, pause and quit, the grenade button, the revive offer, the rewarded-advertisement
// handlers and the warning windows. The camp panels' fields live here too so the class is
// declared once; their behaviour belongs to the camp's own code.
#include <array>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "ui/Hud.h"

namespace md {

class AdsManager;

class UIController : public Component, public Hud {
    MD_COMPONENT(UIController, Component)
    static Ref<UIController> instance;

    // Bars.
    Ref<Slider> healthSlider;
    Ref<Slider> bossHealthSlider;
    Ref<Slider> expSlider;
    Ref<Slider> shieldSlider;
    // Counters and labels ("x12" counters, bare numbers, captions).
    Ref<Text> ammo1;
    Ref<Text> ammo2;
    Ref<Text> bomb1;
    Ref<Text> coins;
    Ref<Text> gems;
    Ref<Text> parts;
    Ref<Text> healthText;
    Ref<Text> levelText;
    Ref<Text> charLvlText;
    Ref<Text> expPlusText;
    Ref<Text> partsPlusText;
    Ref<Text> shieldText;
    Ref<Text> autosaveText;
    // Panels.
    Ref<GameObject> deathScreen;
    Ref<GameObject> pauseMenu;
    Ref<GameObject> gunLogMenu;
    Ref<GameObject> selectScreen;
    Ref<GameObject> partsUI;
    // Timers and combo.
    Ref<Text> timer;
    Ref<Text> buffTimer;
    Ref<Text> ultTimer;
    Ref<Text> ultCooldown;
    Ref<Text> dashTimer;
    Ref<Text> comboText;
    Ref<Text> comboNumber;
    Ref<Text> comboEXP;
    // Images and markers.
    Ref<Image> bigAmmo;
    Ref<Image> fadeScreen;  // its active state tells the session a fade is on
    Ref<Image> Infinite;
    Ref<Image> dualGun;
    Ref<Image> Disabled;
    Ref<Image> healthBar;
    Ref<Image> Ult;
    Ref<Image> expBar;
    Ref<Image> shieldBar;
    // Fades.
    float fadeSpeed = 1;  // alpha per second
    bool fadeToBlack = false;
    bool fadeOutBlack = false;  // enemies hold fire while it is set
    bool fadeText = false;
    // Touch controls.
    Ref<Joystick> joyStick;   // movement
    Ref<Joystick> joyStick2;  // aiming and firing
    Ref<Image> currentGun;
    Ref<Image> nextGun;
    Ref<Button> interactButton;
    Ref<Button> switchGunButton;
    Ref<Button> defaultButton;
    Ref<Button> grenadeButton;
    Ref<Button> ultButton;
    Ref<GameObject> ultButtonGlow;
    Ref<Button> dashButton;
    Ref<Button> pauseButton;
    // Windows.
    Ref<GameObject> notEnoughWindow;
    Ref<GameObject> notEnoughWindow2;
    Ref<GameObject> noAdWindow;
    std::vector<Ref<GameObject>> reviveButtons;  // the three revive options
    bool isPaused = false;
    Ref<Animator> anim;
    // Camp panels.
    Ref<GameObject> commonGuns, rareGuns, uniqueGuns, epicGuns;
    Ref<Image> gunRackColor;
    Ref<GameObject> charTraitsMenu, statsMenu, skinsMenu;
    std::vector<Ref<GameObject>> characterInfo;  // Bunny, Mole, Raccoon
    std::vector<Ref<GameObject>> characterSkin;
    Ref<GameObject> confirmWindow, confirmWindow2, confirmWindow3, confirmWindow4;
    Ref<GameObject> warningWindow;
    Ref<GameObject> confirmAdWindow;
    Ref<Text> lvlText, skillInfo, skillInfo2, skillInfo3, costText, partsInfo1, charStats;
    Ref<GameObject> skillLock;
    int charLvl = 0, uiskillLvl = 0, uiskillNumber = 0, uiCost = 0, skinNumber = 0, skinCost = 0,
        craftCost = 0;
    std::string gunName;
    Ref<GameObject> craftLockedMsg;
    Ref<GameObject> buttonConfirm;  // template of the confirmation effect
    float fadeCountdown = 0;        // seconds of black before the fade-in
    float fadeCount = 0;
    Ref<AdsManager> adsScript;
    Ref<Text> cost1, cost2, cost3, craftConfirmText, skinActiveText;
    Ref<Image> noDual;
    Ref<GameObject> noLoginWindow;
    // The level's title, set per scene on the HUD's copy; empty keeps the label's own text.
    std::string levelTitle;

    static void describe(ClassBuilder<UIController>& b);
    void Awake() override;
    void Start() override;
    void Update() override;

    void startFadeToBlack() override;
    void DisableButtons() override;
    void EnableButtons() override;
    void Pause();
    void Resume();
    void Quit();
    void Menu();
    void throwGrenade();
    void activeUlt();
    void confirmRevive();
    void Revive();
    void playAdGun();
    void playAdBuff();
    void playAdLife();
    void adRewardGun() override;
    void adRewardBuff() override;
    void adRewardLife() override;
    void NoAdWarning() override;
    void showAutosave(bool shown) override;
    bool quitToTitle() override;
    void showNoLoginWindow() override;
    void closeAdConfirm();
    void CloudWarning();
    void CloseWarning();
    void CloseCloudWarning();
    void closeWindow();
    void closeWindow2();
    void HideUI();
    // The death screen's way back to the camp: the HUD is a template of its own, so its button
    // reaches the session through the HUD.
    void restart();

    // The camp's character menu, opened at the locker: the stats, one trait panel per main
    // character, and the windows of a trait chosen there.
    void CheckCharacter();
    void openBunny();
    void openMole();
    void openCoon();
    void skillParam(const Ref<GameObject>& Lock, int skillNumber, int Cost, int skillLvl,
                    const std::string& Info);
    void buySkill();
    void closeMenu();
    // The skin panels: a skin chosen is offered for gems, or put on when owned.
    void openBunnySkin();
    void openMoleSkin();
    void openCoonSkin();
    void skinParam(const Ref<GameObject>& Lock, int Cost, int skinNum);
    void equipSkin(int skinNum);
    // The gun log opened at the gun rack, with its four rarity tabs.
    void GunLog();
    void RefreshList();
    void openCommon();
    void openRare();
    void openUnique();
    void openEpic();
    // A craft button still locked: its message for a few seconds, not restarted by more presses.
    void craftLocked();
    void CloseMsg();
    // The camp's gem shop item and the advertisement machine ask before they act.
    void confirmGemItem();
    void buyGemItem();
    void confirmAdItem() override;
    void closeShopWindow() override;
    void showNotEnoughGems() override;
    // The gun log's craft buttons: the confirmation with the price, then the craft itself.
    void craftGun(int Cost, const std::string& Name);
    void confirmCraft();
    // The camp's character selection screen is done: it goes, and the controls came back with
    // its end.
    void DeActiveSelect();

    // The facade gameplay writes through.
    void showAmmo(int count) override;
    void showInfiniteAmmo(bool infinite) override;
    bool showsInfiniteAmmo() const override;
    void showGrenades(int count) override;
    void showCoins(int count) override;
    void showGems(int count) override;
    void showParts(int count) override;
    void showPartsPanel(bool shown) override;
    void showHealth(int current, int maximum, bool withMaximum) override;
    void showBossHealth(int current, int maximum) override;
    void showBossHealth(int current) override;
    void showBossBar(bool shown) override;
    void tintHealthBar(bool hurt) override;
    void raiseShield(int points) override;
    void showShield(int points) override;
    void lowerShield() override;
    void showDeathScreen(int revivesLeft) override;
    void showExp(int exp, int expToNextLevel) override;
    void showCharLevel(int level) override;
    void showLevelUp() override;
    void showExpBonus(bool shown) override;
    void showPartsBonus(bool shown) override;
    void stackBonusMarkers() override;
    void openCombo() override;
    void closeCombo() override;
    void showCombo(int count) override;
    void showComboExp(int exp) override;
    void showRunTimer(float seconds) override;
    void showBuffTimer(float seconds) override;
    void showUltTimer(float seconds) override;
    void showRunTimerLabel(bool shown) override;
    void hideBuffTimer() override;
    bool ultTimerShown() const override;
    std::optional<Vec2> buffTimerPosition() const override;
    void moveBuffTimer(Vec2 position) override;
    std::optional<Vec2> dualGunPosition() const override;
    void moveDualGun(Vec2 position) override;
    void hideUltTimer() override;
    void showCurrentGun(const std::string& sprite) override;
    void showNextGun(const std::string& sprite) override;
    void hideNextGun() override;
    void showDualGun(bool shown) override;
    void showNoDual(bool shown) override;
    void showUltMarker() override;
    void hideGunDisabled() override;
    void lockDash() override;
    void showDashCooldown(float secondsLeft) override;
    void showDashReady() override;
    void enableGrenadeButton(bool enabled) override;
    void enableUltButton(bool enabled) override;
    void lockUlt() override;
    void showUltCooldown(float secondsLeft) override;
    void showUltReady() override;
    void showInteract(bool shown) override;
    void showLevelTitle(const std::string& title) override;
    bool fadingIn() const override;
    bool fadeScreenShown() const override;
    bool paused() const override;
    std::optional<Vec2> moveStick() const override;
    std::optional<Vec2> aimStick() const override;
    bool aimStickSteeredByDevice() const override;

  private:
    void fadeIn(float dt);
    void fadeOut(float dt);
    void fadeTitle(float dt);
    void setTouchControls(bool shown);
    void spawnConfirm();
    void openCharacter(int character);
    void openSkins(int character);
    void openPanel();
    void showGunTab(int tab);
    void buySkin();
    void showCharStats();
};

}  // namespace md
