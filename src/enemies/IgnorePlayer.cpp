/*
 * Switches off collisions between this object's box and the player's circle, once at start, so
 * both colliders and the player must exist by then or nothing changes.
 */
#include "enemies/IgnorePlayer.h"

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "player/PlayerController.h"

namespace md {

void IgnorePlayer::Start() {
    PlayerController* player = PlayerController::instance.get();
    BoxCollider2D* box = GetComponent<BoxCollider2D>();
    CircleCollider2D* circle = player ? player->GetComponent<CircleCollider2D>() : nullptr;
    if (box && circle) Physics2D::IgnoreCollision(box, circle, true);
}

MD_REGISTER_COMPONENT(IgnorePlayer)

}  // namespace md
