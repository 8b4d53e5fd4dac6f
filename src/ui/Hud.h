#pragma once
// The one way gameplay shows a number, a bar or a message on the in-run interface, and asks the
// few things it needs to know about it. Gameplay says what to show (a count, a state); how it
// looks (the text formats, which widgets, their colours) is the HUD's.
//
// `Hud::get()` is the running scene's HUD. Some scenes have none (the title, a test scene built
// in code): there every call does nothing and every question gets the answer of an idle HUD
// (not paused, no fade, no sticks), which is what this base class's own bodies are.
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace md {

class UIController;

class Hud {
  public:
    virtual ~Hud() = default;

    // The scene's HUD, or the idle stand-in when the scene has none.
    static Hud& get();
    // The HUD behind a handle kept across frames (the idle stand-in once it is gone).
    static Hud& of(const Ref<UIController>& hud);

    // ---- counters ----
    virtual void showAmmo(int count) {}
    // The marker of a gun that needs no ammunition; while it is up the ammunition count is blank.
    virtual void showInfiniteAmmo(bool infinite) {}
    virtual bool showsInfiniteAmmo() const { return false; }
    virtual void showGrenades(int count) {}
    virtual void showCoins(int count) {}
    virtual void showGems(int count) {}
    virtual void showParts(int count) {}
    // The parts counter group, up for a moment after parts are collected.
    virtual void showPartsPanel(bool shown) {}

    // ---- health and shield ----
    // The health bar and its numbers; the bar's maximum moves only when asked to.
    virtual void showHealth(int current, int maximum, bool withMaximum) {}
    // The bar turns red while the player is hurt or low.
    virtual void tintHealthBar(bool hurt) {}
    // A fresh shield: its row appears full in place of the health numbers.
    virtual void raiseShield(int points) {}
    virtual void showShield(int points) {}
    // The shield is spent: its row goes and the health numbers come back.
    virtual void lowerShield() {}
    // The death screen with the revive options the player still has.
    virtual void showDeathScreen(int revivesLeft) {}

    // ---- boss ----
    // The boss's health bar: a new range with its value, then the value alone. The bar shows
    // what it is given; a dead boss's 0 or less reads as empty.
    virtual void showBossHealth(int current, int maximum) {}
    virtual void showBossHealth(int current) {}
    virtual void showBossBar(bool shown) {}

    // ---- experience and combo ----
    // Progress towards the next character level, and the level itself.
    virtual void showExp(int exp, int expToNextLevel) {}
    virtual void showCharLevel(int level) {}
    // The HUD's flourish for a character level just gained.
    virtual void showLevelUp() {}
    virtual void showExpBonus(bool shown) {}
    virtual void showPartsBonus(bool shown) {}
    // With both bonuses up the two markers stack.
    virtual void stackBonusMarkers() {}
    // The combo row: its count (recoloured by tier) and the experience it earned.
    virtual void openCombo() {}
    virtual void closeCombo() {}
    virtual void showCombo(int count) {}
    virtual void showComboExp(int exp) {}

    // ---- timers ----
    virtual void showRunTimer(float seconds) {}
    virtual void showBuffTimer(float seconds) {}
    // The time left on a running ultimate, with its marker.
    virtual void showUltTimer(float seconds) {}
    virtual void showRunTimerLabel(bool shown) {}
    virtual void hideBuffTimer() {}
    // The ultimate's timer is up (its label active and enabled).
    virtual bool ultTimerShown() const { return false; }
    // The buff label and the dual-gun marker make room for the ultimate's timer: where they sit
    // (canvas units), and moving them; empty where the HUD has no such widget.
    virtual std::optional<Vec2> buffTimerPosition() const { return std::nullopt; }
    virtual void moveBuffTimer(Vec2 position) {}
    virtual std::optional<Vec2> dualGunPosition() const { return std::nullopt; }
    virtual void moveDualGun(Vec2 position) {}
    // The ultimate is over: its timer and marker go.
    virtual void hideUltTimer() {}

    // ---- guns and buttons ----
    virtual void showCurrentGun(const std::string& sprite) {}
    // The gun the switch button would take in hand; blank while there is none.
    virtual void showNextGun(const std::string& sprite) {}
    virtual void hideNextGun() {}
    virtual void showDualGun(bool shown) {}
    // The dual buff is on but the gun in hand has no twin to show it with.
    virtual void showNoDual(bool shown) {}
    // The marker of a running ultimate.
    virtual void showUltMarker() {}
    // The gun-disabled marker goes once the gun can shoot again.
    virtual void hideGunDisabled() {}
    virtual void lockDash() {}
    virtual void showDashCooldown(float secondsLeft) {}
    virtual void showDashReady() {}
    virtual void enableGrenadeButton(bool enabled) {}
    virtual void enableUltButton(bool enabled) {}
    // The ultimate button while the ultimate runs: no presses, no glow.
    virtual void lockUlt() {}
    // While it cools down: no presses, and the whole seconds until it is ready.
    virtual void showUltCooldown(float secondsLeft) {}
    // Ready again: the button takes presses and glows.
    virtual void showUltReady() {}
    // The context button, shown while the player stands at something usable.
    virtual void showInteract(bool shown) {}
    virtual void DisableButtons() {}
    virtual void EnableButtons() {}

    // ---- scene ----
    virtual void showLevelTitle(const std::string& title) {}
    virtual void startFadeToBlack() {}
    // The scene's fade-in from black is running (enemies hold fire meanwhile).
    virtual bool fadingIn() const { return false; }
    // The black fade screen is up (fading in or out).
    virtual bool fadeScreenShown() const { return false; }
    virtual bool paused() const { return false; }
    // The sticks' directions; empty when the HUD has no such stick.
    virtual std::optional<Vec2> moveStick() const { return std::nullopt; }
    virtual std::optional<Vec2> aimStick() const { return std::nullopt; }
    // The aiming stick follows a mouse or a pushed pad stick, not a finger: the player points
    // the gun himself.
    virtual bool aimStickSteeredByDevice() const { return false; }

    // ---- rewarded advertisements ----
    virtual void adRewardGun() {}
    virtual void adRewardBuff() {}
    virtual void adRewardLife() {}
    virtual void NoAdWarning() {}

    // ---- cloud save ----
    // The notice that the profile is going to the cloud.
    virtual void showAutosave(bool shown) {}
    // Fades out and returns to the title scene; false when there is no HUD to do it (the
    // title), and the caller loads the title itself.
    virtual bool quitToTitle() { return false; }
    // The window saying that the leaderboard needs a signed-in player; the controls stay hidden
    // until it is closed.
    virtual void showNoLoginWindow() {}

    // ---- camp shops ----
    // The advertisement machine's confirmation (its button asks for the advertisement).
    virtual void confirmAdItem() {}
    // The gem merchant's sale closed its confirmation; or the player had too few gems.
    virtual void closeShopWindow() {}
    virtual void showNotEnoughGems() {}
};

// The HUD's text formats, shared by the HUD and by the few labels gameplay owns itself.
namespace hud {

// "x12": every counter.
std::string counter(int count);
// "EXP +40": an experience reward.
std::string expGain(int exp);
// "Lvl 3": a character level.
std::string charLevel(int level);
// "4 / 6": current and maximum health.
std::string health(int current, int maximum);
// "02:05": minutes and seconds of a timer, each cut down to whole units; never below "00:00".
std::string clock(float seconds);
// "01:02:05": hours, minutes and seconds of a clear time.
std::string clearTime(double seconds);
// "3": the whole seconds left on a cooldown, halves to even.
std::string cooldown(float seconds);
// "5.5", "10": a stat as the menus write it, the shortest text that reads back the same.
std::string number(float value);

}  // namespace hud

}  // namespace md
