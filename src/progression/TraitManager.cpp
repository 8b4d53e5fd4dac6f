#include "progression/TraitManager.h"

namespace md {

Ref<TraitManager> TraitManager::instance;

void TraitManager::describe(ClassBuilder<TraitManager>& b) {
    b.field("Bunny", &TraitManager::Bunny)
        .field("Mole", &TraitManager::Mole)
        .field("Raccoon", &TraitManager::Raccoon)
        .field("Captain", &TraitManager::Captain);
}

MD_REGISTER_COMPONENT(TraitManager)

}  // namespace md
