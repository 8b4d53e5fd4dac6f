#include "player/PlayerHealth.h"

#include "player/PlayerController.h"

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

void PlayerHealth::Revive() {
    if (PlayerController* player = PlayerController::instance.get()) player->reviveCount -= 1;
}

MD_REGISTER_COMPONENT(PlayerHealth)

}  // namespace md
