#pragma once
// Game services without a network: the saved-game slots are files in <data folder>/cloud/, the
// leaderboards one file <data folder>/leaderboard.json, and sign-in succeeds or is refused as
// configured.
#include <memory>
#include <string>

#include "engine/platform/services/GameServices.h"

namespace md {
class Settings;
}

namespace md::services {

class OfflineAccount;

struct GameServicesConfig {
    std::string dataFolder;
    double callbackDelay = 0.1;
    bool authSucceeds = true;
    bool openSucceeds = true;
    bool commitSucceeds = true;
    bool readSucceeds = true;
    bool reportSucceeds = true;
    bool lowerScoreIsBetter = true;  // clear times: the fastest ranks first
    std::string leaderboardId;       // the board showLeaderboardUI() shows

    static GameServicesConfig fromSettings(const Settings& settings, std::string dataFolder);
};

class OfflineGameServices : public GameServices {
  public:
    // A slot's data is limited as on the real service.
    static constexpr std::size_t kMaxSlotBytes = 3 * 1024 * 1024;
    static constexpr std::size_t kMaxLeaderboardEntries = 10;

    OfflineGameServices(GameServicesConfig config, std::shared_ptr<OfflineAccount> account);
    ~OfflineGameServices() override;

    // Forcing outcomes at run time (tests, a debug console): the next requests use the new values.
    GameServicesConfig& config();
    void setLeaderboardPresenter(LeaderboardPresenter* presenter);
    LeaderboardPresenter* leaderboardPresenter() const;

    void activate() override;
    bool isActivated() const override;
    void authenticate(SignInCallback callback) override;
    bool isAuthenticated() const override;
    void requestServerSideAccess(bool forceRefreshToken, CodeCallback callback) override;
    void openWithAutomaticConflictResolution(const std::string& filename, DataSource source,
                                             ConflictResolutionStrategy strategy,
                                             SavedGameCallback callback) override;
    void commitUpdate(const SavedGameMetadata& metadata, const SavedGameMetadataUpdate& update,
                      Bytes data, SavedGameCallback callback) override;
    void readBinaryData(const SavedGameMetadata& metadata, ReadCallback callback) override;
    void showLeaderboardUI() override;
    void reportScore(std::int64_t score, const std::string& leaderboardId,
                     ReportCallback callback) override;
    void loadBestScore(const std::string& leaderboardId, BestScoreCallback callback) override;

    // The stored board, best first (what showLeaderboardUI() presents).
    LeaderboardView leaderboard(const std::string& leaderboardId) const;

    // Slot names become file names, so they are kept to a plain set of characters.
    static bool isValidSlotName(const std::string& name);
    static bool isValidLeaderboardId(const std::string& id);

    struct State;

  private:
    std::shared_ptr<State> state_;
};

}  // namespace md::services
