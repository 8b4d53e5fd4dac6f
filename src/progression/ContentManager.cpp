/*
 * Applies the profile's unlock states to the camp and writes new unlocks back. Starting binds the
 * character list and runs the camp setup, which can also be called again once the stands are
 * assigned. Gun records are reached through the profile on each call, whereas character records go
 * through the list held here. Both kinds of change end in a profile save.
 */
#include "progression/ContentManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "progression/CharTracker.h"
#include "progression/CharacterSelectManager.h"
#include "progression/CharacterSelector.h"
#include "progression/GunPickup.h"
#include "progression/PickupManager.h"
#include "run/GameRules.h"
#include "world/DestructibleTile.h"

namespace md {

Ref<ContentManager> ContentManager::instance;

void ContentManager::describe(ClassBuilder<ContentManager>& b) {
    b.field("unlockedChars", &ContentManager::unlockedChars)
        .field("charSelectors", &ContentManager::charSelectors)
        .op("CampStart", &ContentManager::CampStart)
        .op("saveCharacter1", &ContentManager::saveCharacter1)
        .op("saveCharacter2", &ContentManager::saveCharacter2);
}

void ContentManager::Start() {
    instance = this;
    if (CharTracker* profile = CharTracker::instance.get()) unlockedChars = profile->unlockedChars;
    CampStart();
}

// State 0 leaves a stand as the scene has it, 1 activates it without making it selectable, and 2
// does both. Characters beyond the end of the list, or a missing list, count as state 0.
void ContentManager::CampStart() {
    if (!rules::isCamp(SceneManager::activeSceneName())) return;
    const IntList* chars = unlockedChars.get();
    for (std::size_t i = 0; i < charSelectors.size(); ++i) {
        GameObject* o = charSelectors[i].get();
        if (!o) continue;
        int state = chars && i < chars->size() ? (*chars)[i] : 0;
        if (static_cast<int>(i) == rules::kBunny) state = kCharUnlocked;  // always playable
        if (state < kCharFound) continue;
        o->SetActive(true);
        if (CharacterSelector* stand = o->GetComponent<CharacterSelector>())
            stand->isAvailable = state >= kCharUnlocked;
    }
    // Has to follow the loop, which may just have activated the very stand this call is to hide.
    if (CharacterSelectManager* m = CharacterSelectManager::instance.get()) m->hideActiveStand();
    addFoundGunsToShopOre();
}

// Works on the loaded ore template itself, not on an ore in the scene.
void ContentManager::addFoundGunsToShopOre() {
    GameObject* ore = Resources::Load(kShopGunOre);
    DestructibleTile* tile = ore ? ore->GetComponent<DestructibleTile>() : nullptr;
    if (!tile) return;
    // Entries are compared by pointer, so running the camp setup again does not add a pickup twice
    // and raise its share of the pool.
    auto addOnce = [](std::vector<Ref<GameObject>>& pool, GameObject* pickup) {
        for (const Ref<GameObject>& g : pool)
            if (g.get() == pickup) return;
        pool.emplace_back(pickup);
    };
    for (GameObject* pickup : Resources::LoadAll(PickupManager::kGunPickupFolder)) {
        const GunPickup* gun = pickup ? pickup->GetComponent<GunPickup>() : nullptr;
        if (!gun || !gun->isLocked || !gunFound(gun->gunCode)) continue;
        // The two flags are independent: a pickup with both enters both pools, and one with
        // neither enters none.
        if (gun->Rare) addOnce(tile->rareDrops, pickup);
        if (gun->Legend) addOnce(tile->legendDrops, pickup);
    }
}

void ContentManager::saveGun(int gunCode) {
    CharTracker* profile = CharTracker::instance.get();
    if (!profile) return;
    IntList* guns = profile->unlockedGuns.get();
    if (!guns || gunCode < 0 || gunCode >= static_cast<int>(guns->size())) {
        Log::warning("gun code " + std::to_string(gunCode) + " is not in the profile's gun list");
        return;
    }
    // The range check above keeps this index valid: a list of 40 guns accepts codes 0 to 39.
    guns->set(static_cast<std::size_t>(gunCode), 1);
    profile->SavePlayer();
}

bool ContentManager::gunFound(int gunCode) {
    CharTracker* profile = CharTracker::instance.get();
    const IntList* guns = profile ? profile->unlockedGuns.get() : nullptr;
    if (!guns || gunCode < 0 || gunCode >= static_cast<int>(guns->size())) return false;
    // Only the exact value 1 that saveGun writes counts as found.
    return (*guns)[static_cast<std::size_t>(gunCode)] == 1;
}

void ContentManager::saveCharacter1(int charCode) {
    raiseCharacter(charCode, kCharFound);
}

void ContentManager::saveCharacter2(int charCode) {
    raiseCharacter(charCode, kCharUnlocked);
}

void ContentManager::raiseCharacter(int charCode, int state) {
    IntList* chars = unlockedChars.get();
    if (!chars || charCode < 0 || charCode >= static_cast<int>(chars->size())) {
        Log::warning("character code " + std::to_string(charCode) +
                     " is not in the profile's character list");
        return;
    }
    const auto at = static_cast<std::size_t>(charCode);
    // Writes only upwards: recording "found" (1) for a character at 2 fails the test and leaves 2.
    // The save below runs either way.
    if ((*chars)[at] < state) chars->set(at, state);
    if (CharTracker* profile = CharTracker::instance.get()) profile->SavePlayer();
}

MD_REGISTER_COMPONENT(ContentManager)

}  // namespace md
