#include "progression/ExpManager.h"

namespace md {

Ref<ExpManager> ExpManager::instance;

void ExpManager::describe(ClassBuilder<ExpManager>& b) {
    b.field("charExp", &ExpManager::charExp)
        .field("Levels", &ExpManager::Levels)
        .field("maxExp", &ExpManager::maxExp);
}

MD_REGISTER_COMPONENT(ExpManager)

}  // namespace md
