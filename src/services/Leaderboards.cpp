/*
 * Keeps track of whether the player is inside the board's trigger, and chooses between the
 * leaderboard screen and the no-login window by the sign-in state at the time of the call.
 */
#include "services/Leaderboards.h"

#include "engine/platform/services/Services.h"
#include "ui/Hud.h"

namespace md {

Ref<Leaderboards> Leaderboards::instance;

void Leaderboards::describe(ClassBuilder<Leaderboards>& b) {
    b.field("inBoardZone", &Leaderboards::inBoardZone)
        .op("ShowLeaderBoard", &Leaderboards::ShowLeaderBoard);
}

void Leaderboards::Awake() {
    instance = this;
}

void Leaderboards::OnTriggerEnter2D(Collider2D* other) {
    if (!other || !other->CompareTag("Player")) return;
    Hud::get().showInteract(true);
    inBoardZone = true;
}

void Leaderboards::OnTriggerExit2D(Collider2D* other) {
    // Without the tag test, another body leaving the trigger would hide the button while the
    // player still stands there.
    if (!other || !other->CompareTag("Player")) return;
    Hud::get().showInteract(false);
    inBoardZone = false;
}

// Does not look at inBoardZone; the caller decides when the board may be opened.
void Leaderboards::ShowLeaderBoard() {
    services::GameServices& game = services::gameServices();
    if (game.isAuthenticated()) {
        game.showLeaderboardUI();
        return;
    }
    Hud::get().showNoLoginWindow();
}

MD_REGISTER_COMPONENT(Leaderboards)

}  // namespace md
