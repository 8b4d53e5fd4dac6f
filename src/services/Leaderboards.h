#pragma once
// The camp's leaderboard board: standing at it offers the interact button, which opens the
// game-services leaderboard screen, or, for a player who is not signed in, the HUD's window
// saying so.
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"

namespace md {

class Leaderboards : public Component {
    MD_COMPONENT(Leaderboards, Component)
    static Ref<Leaderboards> instance;

    bool inBoardZone = false;  // the player stands at the board

    static void describe(ClassBuilder<Leaderboards>& b);
    void Awake() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnTriggerExit2D(Collider2D* other) override;

    void ShowLeaderBoard();
};

}  // namespace md
