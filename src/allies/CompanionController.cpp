#include "allies/CompanionController.h"

#include "engine/core/Engine.h"

namespace md {

Ref<CompanionController> CompanionController::instance;

void CompanionController::describe(ClassBuilder<CompanionController>& b) {
    b.field("isUnit", &CompanionController::isUnit);
}

void CompanionController::Awake() {
    instance = this;
    if (!isUnit) DontDestroyOnLoad(gameObject());
}

MD_REGISTER_COMPONENT(CompanionController)

}  // namespace md
