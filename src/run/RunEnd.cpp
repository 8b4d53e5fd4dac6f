#include "run/RunEnd.h"

#include "engine/core/Engine.h"
#include "player/PlayerController.h"

namespace md {

void RunEnd::Awake() {
    PlayerController* player = PlayerController::instance.get();
    if (!player) return;
    GameObject* carried = player->gameObject();
    // The reference goes at once, so that no start hook of this scene takes the leaving player
    // for the scene's own; the object itself goes at the end of the frame.
    PlayerController::instance = Ref<PlayerController>();
    Destroy(carried);
}

MD_REGISTER_COMPONENT(RunEnd)

}  // namespace md
