#include "progression/ContentManager.h"

#include "engine/core/Log.h"
#include "progression/CharTracker.h"

namespace md {

Ref<ContentManager> ContentManager::instance;

void ContentManager::describe(ClassBuilder<ContentManager>& b) {
    b.field("unlockedChars", &ContentManager::unlockedChars);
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

MD_REGISTER_COMPONENT(ContentManager)

}  // namespace md
