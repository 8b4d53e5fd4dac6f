/*
 * Switches the outline's contents by the player's distance in each frame, once Start has turned a
 * range of 0 into the default.
 */
#include "world/RoomOutlines.h"

#include "player/PlayerController.h"

namespace md {

void RoomOutlines::describe(ClassBuilder<RoomOutlines>& b) {
    b.field("Contents", &RoomOutlines::Contents)
        .field("playerDistance", &RoomOutlines::playerDistance);
}

void RoomOutlines::Start() {
    if (playerDistance == 0) playerDistance = kDefaultPlayerDistance;
}

void RoomOutlines::Update() {
    PlayerController* player = PlayerController::instance.get();
    GameObject* contents = Contents.get();
    if (!player || !contents) return;
    const float d =
        math::distance(transform().position().xy(), player->transform().position().xy());
    const bool near = d < static_cast<float>(playerDistance);
    // SetActive is called only on a change; at exactly playerDistance the contents are off.
    if (contents->activeSelf() != near) contents->SetActive(near);
}

MD_REGISTER_COMPONENT(RoomOutlines)

}  // namespace md
