#include "progression/TraitManager.h"

#include <cstdint>
#include <limits>

#include "engine/core/Engine.h"
#include "player/PlayerController.h"
#include "player/PlayerHealth.h"
#include "progression/CharTracker.h"
#include "progression/ExpManager.h"
#include "run/GameRules.h"
#include "run/LevelManager.h"

namespace md {

Ref<TraitManager> TraitManager::instance;

namespace {

using rules::kBunny, rules::kMole, rules::kRaccoon;

// Bunny
constexpr float kSwiftFeet = 0.5f;           // 1: move speed
constexpr float kSharpEye = 0.05f;           // 2: critical rate of the first gun
constexpr float kKeenStrikeTaken = 0.15f;    // 3: critical damage, as taken
constexpr float kKeenStrikeAtStart = 0.25f;  // 3: critical damage, on a fresh character
constexpr float kLongDash = 1;               // 6: dash length
constexpr float kLongDashCooldown = 0.4f;    // 6
constexpr float kLongDashInvincTaken = 0.4f;
constexpr float kLongDashInvincAtStart = 0.7f;
// Mole
constexpr float kMoleSwiftFeet = 0.5f;  // 1: move speed
constexpr float kLongerUlt = 2;         // 4: seconds of ultimate
// Raccoon
constexpr int kPocketMoney = 50;  // 1: coins, given by the session at each scene start
constexpr float kQuickerUlt = 3;  // 3: seconds off the ultimate's cooldown
constexpr int kToughHide = 1;     // 5: health

}  // namespace

void TraitManager::describe(ClassBuilder<TraitManager>& b) {
    b.field("Player", &TraitManager::Player)
        .field("isBunny", &TraitManager::isBunny)
        .field("isMole", &TraitManager::isMole)
        .field("isRaccoon", &TraitManager::isRaccoon)
        .field("isCaptain", &TraitManager::isCaptain)
        .field("isFox", &TraitManager::isFox)
        .field("isRanger", &TraitManager::isRanger)
        .field("isCoyote", &TraitManager::isCoyote)
        .field("Bunny", &TraitManager::Bunny)
        .field("Mole", &TraitManager::Mole)
        .field("Raccoon", &TraitManager::Raccoon)
        .field("Captain", &TraitManager::Captain)
        .field("Fox", &TraitManager::Fox)
        .field("Ranger", &TraitManager::Ranger)
        .field("Coyote", &TraitManager::Coyote);
}

void TraitManager::takeProfileLists() {
    CharTracker* profile = CharTracker::instance.get();
    if (!profile) return;
    Bunny = profile->bunnyTrait;
    Mole = profile->moleTrait;
    Raccoon = profile->raccTrait;
}

void TraitManager::Awake() {
    takeProfileLists();
}

void TraitManager::Start() {
    instance = this;
    // A new player's profile is placed under it after its own creation, so the lists taken then
    // may be the last profile's: the start takes this player's.
    takeProfileLists();
    const int character = isBunny ? kBunny : isMole ? kMole : isRaccoon ? kRaccoon : -1;
    if (character < 0) return;
    if (ExpManager* exp = ExpManager::instance.get()) exp->ApplyExp(0, character);
    for (int n = 1; n <= kTraitCount; ++n)
        if (taken(n)) applyAtStart(n);
    // The camp starts the run: health is the base plus the bonus the traits gave.
    PlayerController* p = Player.get();
    PlayerHealth* health = PlayerHealth::instance.get();
    if (p && health && rules::isCamp(SceneManager::activeSceneName()))
        health->ChangeHealth(p->playerHealthBonus);
}

const SharedIntList& TraitManager::traits() const {
    static const SharedIntList none;
    if (isBunny) return Bunny;
    if (isMole) return Mole;
    if (isRaccoon) return Raccoon;
    return none;
}

bool TraitManager::taken(int n) const {
    const SharedIntList& list = traits();
    return list && n >= 1 && n <= kTraitCount && std::size_t(n) <= list->size() &&
           (*list)[std::size_t(n - 1)] == 1;
}

void TraitManager::ApplyStat(int n) {
    PlayerController* p = Player.get();
    if (!p || n < 1 || n > kTraitCount) return;
    if (isBunny) {
        if (n == 1) p->moveSpeed += kSwiftFeet;
        if (n == 2) p->gunCrit1 += kSharpEye;
        if (n == 3) p->critDmg1 += kKeenStrikeTaken;
        if (n == 6) {
            p->dashLength = kLongDash;
            p->dashCooldown += kLongDashCooldown;
            p->dashInvinc += kLongDashInvincTaken;
        }
    } else if (isMole) {
        if (n == 1) p->moveSpeed += kMoleSwiftFeet;
        if (n == 4) p->ultLength += kLongerUlt;
    } else if (isRaccoon) {
        if (n == 1)
            if (LevelManager* session = LevelManager::instance.get())
                session->currentCoins = addSaturating(session->currentCoins, kPocketMoney);
        if (n == 2) p->longerDecoy = true;
        if (n == 3) p->ultCooldown -= kQuickerUlt;
        if (n == 5) {
            p->playerHealthBonus = addSaturating(p->playerHealthBonus, kToughHide);
            if (PlayerHealth* health = PlayerHealth::instance.get()) health->HealthUp();
        }
    }
}

void TraitManager::applyAtStart(int n) {
    PlayerController* p = Player.get();
    if (!p) return;
    if (isBunny) {
        if (n == 3) {
            p->critDmg1 += kKeenStrikeAtStart;
        } else if (n == 6) {
            p->dashLength = kLongDash;
            p->dashCooldown += kLongDashCooldown;
            p->dashInvinc += kLongDashInvincAtStart;
        } else {
            ApplyStat(n);
        }
    } else if (isRaccoon) {
        // The coins are the run's: the session adds them at each scene start, this one included.
        if (n == 5)
            p->playerHealthBonus = addSaturating(p->playerHealthBonus, kToughHide);
        else if (n != 1)
            ApplyStat(n);
    } else {
        ApplyStat(n);
    }
}

void TraitManager::TakeTrait(int n) {
    const SharedIntList& list = traits();
    if (!list || n < 1 || n > kTraitCount || std::size_t(n) > list->size() || taken(n)) return;
    ApplyStat(n);
    list->set(std::size_t(n - 1), 1);
    if (CharTracker* profile = CharTracker::instance.get()) profile->SavePlayer();
}

MD_REGISTER_COMPONENT(TraitManager)

}  // namespace md
