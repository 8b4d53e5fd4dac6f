#include "progression/ArtifactManager.h"

namespace md {

Ref<ArtifactManager> ArtifactManager::instance;

void ArtifactManager::describe(ClassBuilder<ArtifactManager>& b) {
    b.field("hasBandolier", &ArtifactManager::hasBandolier).field("hasDmg", &ArtifactManager::hasDmg);
}

void ArtifactManager::Start() {
    instance = this;
}

MD_REGISTER_COMPONENT(ArtifactManager)

}  // namespace md
