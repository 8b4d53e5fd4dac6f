/*
 * Runs a scene's clocks once per frame: the timed phase first, then the dual-gun buff, then the
 * ultimate's display. timeValue falls while timerGoing holds, and the update that finds it used up
 * calls OpenExit and grants the combo experience. OpenExit lowers timerGoing, which keeps that
 * payout from repeating. Start has to read the HUD positions before the buff code moves anything.
 * The time left of the buff is kept in the player, not here.
 */
#include "run/TimerController.h"

#include <string>

#include "enemies/EnemyController.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "player/PlayerController.h"
#include "progression/ExpManager.h"
#include "progression/SkinManager.h"
#include "run/GameRules.h"
#include "run/LevelManager.h"
#include "ui/Hud.h"
#include "weapons/Gun.h"
#include "world/LevelExit.h"

namespace md {

Ref<TimerController> TimerController::instance;

namespace {

// A missing position counts as (0, 0). Moving down lowers y, so (10, 200) moved by 75 becomes (10,
// 125).
Vec3 movedDown(std::optional<Vec2> at, float by) {
    const Vec2 p = at.value_or(Vec2{});
    return {p.x, p.y - by, 0};
}

// Gives null for a negative slot, a slot past the end of the list or a slot holding no gun, so
// callers must test the result.
Gun* gunInHand(const PlayerController& player) {
    const auto slot = static_cast<std::size_t>(player.currentGun);
    if (player.currentGun < 0 || slot >= player.availableGuns.size()) return nullptr;
    return player.availableGuns[slot].get();
}

void damageEveryEnemy(int amount) {
    for (GameObject* o : FindGameObjectsWithTag("Enemy"))
        if (EnemyController* enemy = o->GetComponent<EnemyController>()) enemy->DamageEnemy(amount);
}

}  // namespace

void TimerController::describe(ClassBuilder<TimerController>& b) {
    b.field("levelExit", &TimerController::levelExit)
        .field("bonusLevelExit", &TimerController::bonusLevelExit)
        .field("timeValue", &TimerController::timeValue)
        .field("timerGoing", &TimerController::timerGoing)
        .field("buffTimer", &TimerController::buffTimer)
        .field("ultTimer", &TimerController::ultTimer)
        .field("comboEXP", &TimerController::comboEXP)
        .field("newPosition1", &TimerController::newPosition1)
        .field("newPosition2", &TimerController::newPosition2)
        .field("oldPosition", &TimerController::oldPosition)
        .field("oldPosition2", &TimerController::oldPosition2)
        .field("timeDiff", &TimerController::timeDiff)
        .op("OpenExit", &TimerController::OpenExit)
        .op("DisplayTime", &TimerController::DisplayTime)
        .op("BuffTime", &TimerController::BuffTime)
        .op("UltTime", &TimerController::UltTime)
        .op("resetBuff", &TimerController::resetBuff)
        .op("DestroyAllEnemies", &TimerController::DestroyAllEnemies);
}

// Taken at creation rather than in the start hook: the session and the enemies of the same
// scene look for the clock in their own start hooks and first frames (a kill counts towards the
// combo only while the clock shows time left).
void TimerController::Awake() {
    instance = this;
}

void TimerController::Start() {
    instance = this;
    timerGoing = true;
    Hud& hud = Hud::get();
    newPosition1 = movedDown(hud.dualGunPosition(), kUltTimerRoom);
    newPosition2 = movedDown(hud.buffTimerPosition(), kUltTimerRoom);
    oldPosition = movedDown(hud.dualGunPosition(), 0);
    oldPosition2 = movedDown(hud.buffTimerPosition(), 0);
    ogTime = timeValue;
}

void TimerController::Update() {
    timedPhase();
    dualBuff();
    PlayerController* player = PlayerController::instance.get();
    // The ultimate's counter is only displayed here; this class does not count it down.
    if (player && player->isUltActive) {
        Hud::get().showUltMarker();
        UltTime(player->ultCounter);
    }
}

// Only the camp and scenes named as raids keep the clock: a level that is flagged as timed but
// named otherwise never counts down.
void TimerController::timedPhase() {
    const std::string& scene = SceneManager::activeSceneName();
    if (!rules::isCamp(scene) && scene.find(rules::kRaidNameMark) == std::string::npos) {
        comboEXP = 0;
        return;
    }
    LevelManager* session = LevelManager::instance.get();
    // Passing the name test is not enough: a camp, too, runs the clock only if its session is
    // flagged as a raid or a defense.
    if (!session || !(session->isRaid || session->isDefense)) return;

    Hud::get().showRunTimerLabel(true);
    // The last subtraction may take timeValue slightly below 0, for example 0.010 - 0.016 =
    // -0.006. The exit then opens on the next update, not on this one.
    if (timeValue > 0 && timerGoing) {
        timeValue -= Time::deltaTime();
        // With 180 seconds at the start and 150 left, timeDiff is 30.
        if (session->isDefense && !session->isRaid) timeDiff = ogTime - timeValue;
    } else if (timerGoing) {
        OpenExit();
        PlayerController* player = PlayerController::instance.get();
        const bool buff = player && player->expBuff;
        // A raid looks at the buff alone: 1.3 or 1. A defense also counts a skin other than code
        // 0: 1.4 for both, 1.3 for the buff, 1.1 for the skin, 1 for neither.
        float factor = buff ? kBuffFactor : 1;
        if (!session->isRaid) {
            SkinManager* skins = SkinManager::instance.get();
            const bool skin = skins && skins->currentSkinCode != 0;
            factor = buff ? (skin ? kBuffAndSkinFactor : kBuffFactor) : (skin ? kSkinFactor : 1);
        }
        grantComboExp(factor);
    }
    DisplayTime(timeValue);
}

// The label shows the bonus; the experience manager is handed the plain amount and applies its
// own multipliers.
void TimerController::grantComboExp(float factor) {
    LevelManager* session = LevelManager::instance.get();
    const int raw = session ? session->comboCount * session->expBonus : 0;
    // A combo of 7 at 3 experience each is 21 raw; with factor 1.3 the label shows 27 (27.3
    // rounded) while the manager still receives 21. A factor of 1 skips the float conversion, so
    // large amounts stay exact.
    comboEXP = factor == 1 ? raw : math::roundHalfEven(static_cast<float>(raw) * factor);
    Hud::get().showComboExp(comboEXP);
    if (ExpManager* exp = ExpManager::instance.get()) exp->CollectExp(raw);
}

// Spends the player's buffDuration while isDual is set. The update that finds nothing left ends
// the buff, so the end comes one update after the duration reaches 0 or less.
void TimerController::dualBuff() {
    PlayerController* player = PlayerController::instance.get();
    if (!player || !player->isDual) return;
    Hud& hud = Hud::get();
    const Gun* hand = gunInHand(*player);
    // The no-dual sign needs a gun in hand that has neither gun2 nor subGun; an empty hand does
    // not raise it.
    hud.showNoDual(hand && !hand->gun2 && !hand->subGun);
    if (hud.ultTimerShown()) hud.moveDualGun(newPosition1.xy());
    hud.showDualGun(true);
    buffTimer = true;
    if (player->buffDuration > 0) {
        player->buffDuration -= Time::deltaTime();
    } else {
        buffTimer = false;
        player->isDual = false;
        hud.showDualGun(false);
        // The gun whose pierce budget the buff doubled, which need not be the gun in hand now.
        player->RestoreDualBuffGun();
        // The refill has to wait: BuffTime below must still get the spent duration. Refilled at
        // once, it would show 30 seconds, and with isDual now false the next update would return
        // before hiding the label.
        Invoke("resetBuff", kResetBuffDelay);
    }
    BuffTime(player->buffDuration);
}

void TimerController::OpenExit() {
    damageEveryEnemy(kKillAllDamage);
    // Both calls come before this method activates either exit, and the bonus exit gets its call
    // even if the draw below leaves it closed.
    LevelExit::MovePlayerOffCentredExit(levelExit.get());
    LevelExit::MovePlayerOffCentredExit(bonusLevelExit.get());
    Hud::get().showRunTimerLabel(false);
    SetActive(levelExit, true);
    if (Random::Range(0, 100) <= kBonusExitDrawMax) SetActive(bonusLevelExit, true);
    timerGoing = false;
}

void TimerController::DisplayTime(float timeToDisplay) {
    Hud::get().showRunTimer(timeToDisplay);
}

void TimerController::BuffTime(float timeToDisplay) {
    Hud& hud = Hud::get();
    if (hud.ultTimerShown()) hud.moveBuffTimer(newPosition2.xy());
    hud.showBuffTimer(timeToDisplay);
    if (timeToDisplay < 0) hud.hideBuffTimer();
}

void TimerController::UltTime(float timeToDisplay) {
    Hud::get().showUltTimer(timeToDisplay);
}

void TimerController::resetBuff() {
    if (PlayerController* player = PlayerController::instance.get())
        player->buffDuration = kBuffSeconds;
}

// Stops the clock without opening the exit: with timerGoing down, the timed phase neither counts
// further nor grants the combo experience.
void TimerController::DestroyAllEnemies() {
    damageEveryEnemy(kKillAllDamage);
    timerGoing = false;
}

MD_REGISTER_COMPONENT(TimerController)

}  // namespace md
