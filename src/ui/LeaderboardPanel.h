#pragma once
// Our own leaderboard screen, which the game services show their board on: the best clear times
// with their rank and date. Opening it stops the player and hides the controls; its close button
// brings both back.
#include "engine/core/GameObject.h"
#include "engine/platform/services/GameServices.h"
#include "engine/ui/Text.h"

namespace md {

class LeaderboardPanel : public Component, public services::LeaderboardPresenter {
    MD_COMPONENT(LeaderboardPanel, Component)
    Ref<GameObject> panel;
    Ref<Text> rows;       // one line per entry
    Ref<Text> emptyText;  // shown when the board has no entries yet

    static void describe(ClassBuilder<LeaderboardPanel>& b);
    void Awake() override;
    void OnDestroy() override;

    void showLeaderboard(const services::LeaderboardView& view) override;
    void Close();

    // "1.   00:12:05   2026-12-25": one entry as the panel lists it.
    static std::string rowText(const services::LeaderboardEntry& entry);
};

}  // namespace md
