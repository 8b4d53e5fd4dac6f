/*
 * Turns gained points into levels, damage bonus and HUD progress for the character in play. A gain
 * is scaled and added to the character's total, and the level-up itself waits for the frame
 * update, which compares total and requirement. The three lists are indexed by the same character
 * number, so a character takes part only if all of them reach that far. Level-ups save the
 * profile; plain gains do not.
 */
#include "progression/ExpManager.h"

#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "player/PlayerController.h"
#include "progression/CharTracker.h"
#include "progression/SkinManager.h"
#include "run/GameRules.h"
#include "ui/Hud.h"

namespace md {

Ref<ExpManager> ExpManager::instance;

namespace {

using rules::kBunny, rules::kMole, rules::kRaccoon, rules::kCaptain, rules::kFox;
constexpr float kGainDisplaySeconds = 3;
constexpr int kRequirementStep = 1000;
constexpr float kDamagePerLevel = 0.01f;
// Used when bonus and skin apply together; it is a value of its own, not the product of the two
// factors below, which would be 1.43.
constexpr float kBonusAndSkinFactor = 1.4f;
constexpr float kBonusFactor = 1.3f;
constexpr float kSkinFactor = 1.1f;

// Neither accessor checks the list or the index, so callers must have passed hasCharacter or an
// equivalent test first.
int at(const SharedIntList& list, int i) {
    return (*list)[std::size_t(i)];
}
void put(const SharedIntList& list, int i, int value) {
    list->set(std::size_t(i), value);
}

// The character whose flag is set on the player, among those that level (Bunny to Captain), in
// flag order; -1 for none (no player, or the Fox).
int levellingCharacter(const PlayerController& p) {
    if (p.isBunny) return kBunny;
    if (p.isMole) return kMole;
    if (p.isRaccoon) return kRaccoon;
    if (p.isCpt) return kCaptain;
    return -1;
}

}  // namespace

void ExpManager::describe(ClassBuilder<ExpManager>& b) {
    b.field("charExp", &ExpManager::charExp)
        .field("Levels", &ExpManager::Levels)
        .field("maxExp", &ExpManager::maxExp)
        .field("Seconds", &ExpManager::Seconds)
        .field("maxLvl", &ExpManager::maxLvl);
}

void ExpManager::Start() {
    instance = this;
    if (CharTracker* profile = CharTracker::instance.get()) {
        charExp = profile->charExp;
        Levels = profile->Levels;
        maxExp = profile->maxExp;
    }
    // Applying zero points gains nothing but sets the damage bonus and fills the HUD from the
    // stored values.
    PlayerController* p = PlayerController::instance.get();
    if (!p) return;
    if (p->isBunny)
        ApplyExp(0, kBunny);
    else if (p->isMole)
        ApplyExp(0, kMole);
    else if (p->isRaccoon)
        ApplyExp(0, kRaccoon);
}

void ExpManager::Update() {
    if (Seconds > 0) Seconds -= Time::deltaTime();
    PlayerController* p = PlayerController::instance.get();
    const int c = p ? levellingCharacter(*p) : -1;
    if (c < 0 || !hasCharacter(c)) return;
    // At the cap the total is held at zero, so the level-up branch cannot be reached. A maxLvl
    // left at 0 puts even level 0 at the cap.
    if (at(Levels, c) >= maxLvl) {
        put(charExp, c, 0);
    } else if (at(charExp, c) >= at(maxExp, c)) {
        // With 3500 points against 1000, this frame leaves 2500 against 2000, the next leaves 500
        // against 3000, and levelling stops.
        LevelUp(c, at(charExp, c) - at(maxExp, c));
    }
}

// Every list must exist and contain the index; a negative c turns into a huge unsigned value and
// fails the size test.
bool ExpManager::hasCharacter(int c) const {
    for (const SharedIntList* list : {&charExp, &Levels, &maxExp})
        if (!*list || std::size_t(c) >= (*list)->size()) return false;
    return true;
}

// Ten points become 14 with bonus and skin, 13 with the bonus alone, 11 with a skin alone. Skin
// code 0 earns nothing extra.
int ExpManager::ScaledExp(int expPoints) {
    PlayerController* p = PlayerController::instance.get();
    SkinManager* skins = SkinManager::instance.get();
    const bool bonus = p && p->expBuff;
    const bool skin = skins && skins->currentSkinCode != 0;
    const float points = float(expPoints);
    if (bonus && skin) return math::roundHalfEven(points * kBonusAndSkinFactor);
    if (bonus) return math::roundHalfEven(points * kBonusFactor);
    if (skin) return math::roundHalfEven(points * kSkinFactor);
    return expPoints;
}

void ExpManager::CollectExp(int expPoints) {
    PlayerController* p = PlayerController::instance.get();
    if (!p) return;
    // Every flag that is set gets the points, as the character flags are meant to be exclusive.
    const bool flags[] = {p->isBunny, p->isMole, p->isRaccoon, p->isCpt};
    for (int c = kBunny; c <= kCaptain; ++c) {
        if (!flags[c]) continue;
        Seconds = kGainDisplaySeconds;
        ApplyExp(expPoints, c);
    }
    // The Fox never levels: its points are kept as they come, with nothing shown.
    if (p->isFox && charExp && std::size_t(kFox) < charExp->size())
        put(charExp, kFox, addSaturating(at(charExp, kFox), expPoints));
}

void ExpManager::ApplyExp(int expPoints, int c) {
    if (!hasCharacter(c)) return;
    // Assigned rather than added, so repeated gains do not pile the bonus up: level 7 gives 0.07
    // each time. Anything else added to playerDamage is overwritten here.
    if (PlayerController* p = PlayerController::instance.get())
        p->playerDamage = float(at(Levels, c)) * kDamagePerLevel;
    if (at(Levels, c) >= maxLvl) {
        // Points gained at the cap are lost.
        put(charExp, c, 0);
        showProgress(c);
        return;
    }
    put(charExp, c, addSaturating(at(charExp, c), ScaledExp(expPoints)));
    showProgress(c);
}

void ExpManager::LevelUp(int c, int expLeft) {
    if (!hasCharacter(c)) return;
    // The surplus replaces the total before the requirement grows, and the save comes last so that
    // it sees all three new values.
    put(charExp, c, expLeft);
    put(Levels, c, addSaturating(at(Levels, c), 1));
    put(maxExp, c, addSaturating(at(maxExp, c), kRequirementStep));
    Hud::get().showLevelUp();
    showProgress(c);
    if (PlayerController* p = PlayerController::instance.get()) {
        if (GameObject* text = p->lvlUpText.get()) Instantiate(text, p->transform().position(), 0);
        // Adds one level's share to the current value instead of recomputing it from the level.
        p->playerDamage += kDamagePerLevel;
    }
    if (CharTracker* profile = CharTracker::instance.get()) profile->SavePlayer();
}

void ExpManager::RefreshLevelBonus() {
    PlayerController* p = PlayerController::instance.get();
    const int c = p ? levellingCharacter(*p) : -1;
    // Without a levelling character, as with the Fox, the bonus keeps its present value.
    if (c >= 0 && hasCharacter(c)) p->playerDamage = float(at(Levels, c)) * kDamagePerLevel;
}

// The slider and the level label of the character; at the cap the bar stands empty.
void ExpManager::showProgress(int c) {
    Hud& hud = Hud::get();
    hud.showExp(at(Levels, c) >= maxLvl ? 0 : at(charExp, c), at(maxExp, c));
    hud.showCharLevel(at(Levels, c));
}

MD_REGISTER_COMPONENT(ExpManager)

}  // namespace md
