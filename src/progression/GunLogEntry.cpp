/*
 * Switches a gun's log entry from its locked to its unlocked look, by asking ContentManager about
 * gunCode on each update until the gun is found.
 */
#include "progression/GunLogEntry.h"

#include "progression/ContentManager.h"

namespace md {

Ref<GunLog> GunLog::instance;

void GunLog::describe(ClassBuilder<GunLog>& b) {
    b.field("unlockedUI", &GunLog::unlockedUI)
        .field("lockedUI", &GunLog::lockedUI)
        .field("gunCode", &GunLog::gunCode);
}

void GunLog::Start() {
    instance = this;
}

void GunLog::Update() {
    if (!ContentManager::gunFound(gunCode)) return;
    SetActive(unlockedUI, true);
    SetActive(lockedUI, false);
}

MD_REGISTER_COMPONENT(GunLog)

}  // namespace md
