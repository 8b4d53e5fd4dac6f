#include "progression/SkinManager.h"

namespace md {

Ref<SkinManager> SkinManager::instance;

void SkinManager::describe(ClassBuilder<SkinManager>& b) {
    b.field("skinCode", &SkinManager::skinCode)
        .field("Bunny", &SkinManager::Bunny)
        .field("Mole", &SkinManager::Mole)
        .field("Raccoon", &SkinManager::Raccoon)
        .field("Captain", &SkinManager::Captain)
        .field("currentSkinCode", &SkinManager::currentSkinCode);
}

MD_REGISTER_COMPONENT(SkinManager)

}  // namespace md
