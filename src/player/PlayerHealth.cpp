#include "player/PlayerHealth.h"

namespace md {

Ref<PlayerHealth> PlayerHealth::instance;

void PlayerHealth::describe(ClassBuilder<PlayerHealth>& b) {
    b.field("currentHealth", &PlayerHealth::currentHealth)
        .field("maxHealth", &PlayerHealth::maxHealth)
        .field("invincCount", &PlayerHealth::invincCount);
}

void PlayerHealth::Awake() {
    instance = this;
}

MD_REGISTER_COMPONENT(PlayerHealth)

}  // namespace md
