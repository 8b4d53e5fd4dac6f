#include "progression/ContentManager.h"

#include "engine/core/Log.h"
#include "progression/CharTracker.h"

namespace md {

Ref<ContentManager> ContentManager::instance;

void ContentManager::describe(ClassBuilder<ContentManager>& b) {
    b.field("unlockedChars", &ContentManager::unlockedChars)
        .op("saveCharacter1", &ContentManager::saveCharacter1)
        .op("saveCharacter2", &ContentManager::saveCharacter2);
}

void ContentManager::Start() {
    instance = this;
    if (CharTracker* profile = CharTracker::instance.get()) unlockedChars = profile->unlockedChars;
}

void ContentManager::saveGun(int gunCode) {
    CharTracker* profile = CharTracker::instance.get();
    if (!profile) return;
    IntList* guns = profile->unlockedGuns.get();
    if (!guns || gunCode < 0 || gunCode >= static_cast<int>(guns->size())) {
        Log::warning("gun code " + std::to_string(gunCode) + " is not in the profile's gun list");
        return;
    }
    guns->set(static_cast<std::size_t>(gunCode), 1);
    profile->SavePlayer();
}

bool ContentManager::gunFound(int gunCode) {
    CharTracker* profile = CharTracker::instance.get();
    const IntList* guns = profile ? profile->unlockedGuns.get() : nullptr;
    if (!guns || gunCode < 0 || gunCode >= static_cast<int>(guns->size())) return false;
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
    if ((*chars)[at] < state) chars->set(at, state);
    if (CharTracker* profile = CharTracker::instance.get()) profile->SavePlayer();
}

MD_REGISTER_COMPONENT(ContentManager)

}  // namespace md
