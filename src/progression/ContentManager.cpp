#include "progression/ContentManager.h"

namespace md {

Ref<ContentManager> ContentManager::instance;

void ContentManager::describe(ClassBuilder<ContentManager>& b) {
    b.field("unlockedChars", &ContentManager::unlockedChars);
}

MD_REGISTER_COMPONENT(ContentManager)

}  // namespace md
