#pragma once
// The trigger zone that ends a level. Closed for its first 2 s; when the player steps in the run
// is saved, the screen fades, every actor stops and the level session leaves after its delay.
#include "engine/core/GameObject.h"

namespace md {

class LevelExit : public Component {
    MD_COMPONENT(LevelExit, Component)
    static Ref<LevelExit> instance;  // the exit that started last
    bool isBonus = false;            // leads to a bonus level
    bool isCenter = false;           // the player may stand on it when it opens
    bool isInvinc = false;           // the player has entered: contact damage stops

    static constexpr float kClosedSeconds = 2;
    static constexpr float kDestroyPlayerDelay = 1;

    static void describe(ClassBuilder<LevelExit>& b);
    void Start() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void Activate();
    void DestroyPlayer();

    // Entering an exit stops the player meeting enemies and their shots; the player object
    // survives into the next scene, so that scene's placement of it turns them back on.
    static void RestorePlayerContacts();

    // A centred exit may open under the player's feet (a timer running out, a boss or mini boss
    // dying next to it): the player standing within kCentredClearance of it is moved
    // kCentredPush units to the right first, so the level does not end the moment it opens.
    // Does nothing for an exit that is not centred. Returns whether the player was moved.
    static constexpr float kCentredClearance = 2;
    static constexpr float kCentredPush = 4;
    static bool MovePlayerOffCentredExit(GameObject* exitObject);
};

}  // namespace md
