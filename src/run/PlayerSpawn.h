#pragma once
// Brings the run's player into a playable scene. The player object survives scene loads, so a
// level entered through an exit already has one; a scene started on its own (the camp after the
// title or a death, a level opened from the command line) gets a fresh copy of the avatar, with
// the profile riding along as a child so that it lives and dies with that player.
#include "engine/core/GameObject.h"

namespace md {

class PlayerController;

class PlayerSpawn : public Component {
    MD_COMPONENT(PlayerSpawn, Component)
    // The avatar template: it must carry a PlayerController, or the scene would have no player.
    Ref<PlayerController> player;
    Ref<GameObject> profile;  // profile template, copied under the new player (optional)

    static void describe(ClassBuilder<PlayerSpawn>& b);
    // In the creation hook, so that every start hook of the scene (the session's placement
    // first of all) finds the player.
    void Awake() override;
    // The copy made by the last Awake, empty when the player came from the previous scene.
    GameObject* spawned() const { return spawned_.get(); }

  private:
    Ref<GameObject> spawned_;
};

}  // namespace md
