#include "services/GoogleSaveManager.h"

namespace md {

Ref<GoogleSaveManager> GoogleSaveManager::instance;

void GoogleSaveManager::describe(ClassBuilder<GoogleSaveManager>& b) {
    b.field("success1", &GoogleSaveManager::success1)
        .field("fail1", &GoogleSaveManager::fail1)
        .field("fail2", &GoogleSaveManager::fail2)
        .field("fail3", &GoogleSaveManager::fail3)
        .field("cloudNotice", &GoogleSaveManager::cloudNotice)
        .field("notLoggedIn", &GoogleSaveManager::notLoggedIn)
        .field("cover", &GoogleSaveManager::cover);
}

void GoogleSaveManager::Awake() {
    instance = this;
}

MD_REGISTER_COMPONENT(GoogleSaveManager)

}  // namespace md
