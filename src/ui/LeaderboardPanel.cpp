/*
 * Bridges the offline game services and a text panel: the component registers itself as their
 * leaderboard presenter in Awake, receives a finished view in showLeaderboard, and withdraws in
 * OnDestroy. Opening freezes the player and disables the HUD buttons, and Close undoes both, so
 * the two must stay paired.
 */
#include "ui/LeaderboardPanel.h"

#include "engine/core/DateTime.h"
#include "engine/platform/services/OfflineGameServices.h"
#include "engine/platform/services/Services.h"
#include "player/PlayerController.h"
#include "ui/Hud.h"

namespace md {

namespace {
services::OfflineGameServices* offlineGame() {
    // The cast gives null when other game services are in use; the panel then never registers.
    return dynamic_cast<services::OfflineGameServices*>(&services::gameServices());
}

void allowMove(bool can) {
    if (PlayerController* player = PlayerController::instance.get()) player->canMove = can;
}
}  // namespace

void LeaderboardPanel::describe(ClassBuilder<LeaderboardPanel>& b) {
    b.field("panel", &LeaderboardPanel::panel)
        .field("rows", &LeaderboardPanel::rows)
        .field("emptyText", &LeaderboardPanel::emptyText)
        .op("Close", &LeaderboardPanel::Close);
}

void LeaderboardPanel::Awake() {
    if (services::OfflineGameServices* game = offlineGame()) game->setLeaderboardPresenter(this);
}

void LeaderboardPanel::OnDestroy() {
    // Only its own registration is withdrawn, so a panel that registered later keeps its place.
    if (services::OfflineGameServices* game = offlineGame())
        if (game->leaderboardPresenter() == this) game->setLeaderboardPresenter(nullptr);
}

// Dividing by 1000.0 keeps the fraction: a score of 12050 becomes 12.05 seconds.
std::string LeaderboardPanel::rowText(const services::LeaderboardEntry& e) {
    // Scores are clear times in whole milliseconds.
    return std::to_string(e.rank) + ".   " + hud::clearTime(static_cast<double>(e.score) / 1000.0) +
           "   " + DateTime{e.timestampMs}.dateText();
}

void LeaderboardPanel::showLeaderboard(const services::LeaderboardView& view) {
    std::string text;
    for (const services::LeaderboardEntry& e : view.entries) {
        if (!text.empty()) text += "\n";
        text += rowText(e);
    }
    // Set even when there are no entries, which clears the previous list.
    if (Text* label = rows.get()) label->text = text;
    SetActive(emptyText, view.entries.empty());
    SetActive(panel, true);
    allowMove(false);
    Hud::get().DisableButtons();
}

void LeaderboardPanel::Close() {
    SetActive(panel, false);
    allowMove(true);
    Hud::get().EnableButtons();
}

MD_REGISTER_COMPONENT(LeaderboardPanel)

}  // namespace md
