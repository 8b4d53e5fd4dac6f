/*
 * Supplies a player at creation time only when none is registered, and logs an error without a
 * template.
 */
#include "run/PlayerSpawn.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "player/PlayerController.h"

namespace md {

void PlayerSpawn::describe(ClassBuilder<PlayerSpawn>& b) {
    b.requiredField("player", &PlayerSpawn::player).field("profile", &PlayerSpawn::profile);
}

void PlayerSpawn::Awake() {
    // Leaving here also skips the profile, so a carried-over player gets no second one.
    if (PlayerController::instance) return;
    // The reference names a component; its whole object is what gets copied.
    GameObject* avatar = player ? player->gameObject() : nullptr;
    if (!avatar) {
        Log::error("PlayerSpawn on \"" + gameObject()->path() + "\": no player template");
        return;
    }
    GameObject* copy = Instantiate(avatar, transform().position(), 0);
    spawned_ = copy;
    if (GameObject* p = profile.get()) Instantiate(p, &copy->transform());
}

MD_REGISTER_COMPONENT(PlayerSpawn)

}  // namespace md
