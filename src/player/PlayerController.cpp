#include "player/PlayerController.h"

#include "engine/core/Engine.h"

namespace md {

Ref<PlayerController> PlayerController::instance;

void PlayerController::describe(ClassBuilder<PlayerController>& b) {
    b.field("mainCam", &PlayerController::mainCam)
        .field("canMove", &PlayerController::canMove)
        .field("isDual", &PlayerController::isDual)
        .field("buffDuration", &PlayerController::buffDuration)
        .field("Ammo", &PlayerController::Ammo)
        .field("currentGun", &PlayerController::currentGun)
        .field("bomb1", &PlayerController::bomb1)
        .field("expBuff", &PlayerController::expBuff)
        .field("isKnockedBack", &PlayerController::isKnockedBack)
        .field("isMole", &PlayerController::isMole)
        .field("dashCounter", &PlayerController::dashCounter)
        .field("playTime", &PlayerController::playTime);
}

void PlayerController::Awake() {
    instance = this;
    DontDestroyOnLoad(gameObject());
}

MD_REGISTER_COMPONENT(PlayerController)

}  // namespace md
