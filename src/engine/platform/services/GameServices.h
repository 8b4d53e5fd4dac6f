#pragma once
// The game-services platform: sign-in, the server authorisation code, saved games and
// leaderboards. Every callback runs later on the main loop, never inside the call that asked.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace md::services {

using Bytes = std::vector<std::uint8_t>;

enum class SignInStatus { Success, Canceled, InternalError };

enum class SavedGameRequestStatus {
    Success,
    AuthenticationError,  // nobody is signed in
    BadInputError,        // a bad slot name, an unopened slot, data over the size limit
    InternalError,
    TimeoutError,
};

enum class DataSource { ReadCacheOrNetwork, ReadNetworkOnly };

// Which version wins when a slot holds more than one (two writes from the same opened version).
enum class ConflictResolutionStrategy { UseLongestPlaytime, UseMostRecentlySaved };

// A saved-game slot as opened or committed.
struct SavedGameMetadata {
    std::string filename;
    std::string description;
    double totalTimePlayedSeconds = 0;
    std::int64_t lastModifiedMs = 0;  // Unix time in milliseconds; 0 for a slot never written
    std::int64_t version = 0;         // 0 for a slot never written
    bool isOpen = false;              // only open metadata can be read or committed
};

// What a commit changes besides the bytes; fields left empty keep the opened values.
struct SavedGameMetadataUpdate {
    std::optional<std::string> description;
    std::optional<double> totalTimePlayedSeconds;
};

struct LeaderboardEntry {
    int rank = 0;  // 1 is the best
    std::int64_t score = 0;
    std::int64_t timestampMs = 0;  // Unix time of the report
};

struct LeaderboardView {
    std::string leaderboardId;
    std::vector<LeaderboardEntry> entries;  // best first
};

// Our own leaderboard panel (the UI implements it).
class LeaderboardPresenter {
  public:
    virtual ~LeaderboardPresenter() = default;
    virtual void showLeaderboard(const LeaderboardView& view) = 0;
};

class GameServices {
  public:
    using SignInCallback = std::function<void(SignInStatus)>;
    using CodeCallback = std::function<void(const std::string& code)>;
    using SavedGameCallback = std::function<void(SavedGameRequestStatus, const SavedGameMetadata&)>;
    using ReadCallback = std::function<void(SavedGameRequestStatus, const Bytes&)>;
    using ReportCallback = std::function<void(bool success)>;

    virtual ~GameServices() = default;

    // Makes these services the active social platform; sign-in needs it.
    virtual void activate() = 0;
    virtual bool isActivated() const = 0;

    virtual void authenticate(SignInCallback callback) = 0;
    virtual bool isAuthenticated() const = 0;

    // A one-time code for the cloud services' sign-in; forceRefreshToken always gives a new one.
    // The callback gets an empty code when nobody is signed in.
    virtual void requestServerSideAccess(bool forceRefreshToken, CodeCallback callback) = 0;

    virtual void openWithAutomaticConflictResolution(const std::string& filename, DataSource source,
                                                     ConflictResolutionStrategy strategy,
                                                     SavedGameCallback callback) = 0;
    // The callback gets the committed slot's metadata (closed).
    virtual void commitUpdate(const SavedGameMetadata& metadata,
                              const SavedGameMetadataUpdate& update, Bytes data,
                              SavedGameCallback callback) = 0;
    virtual void readBinaryData(const SavedGameMetadata& metadata, ReadCallback callback) = 0;

    // Shows the configured leaderboard on the leaderboard panel.
    virtual void showLeaderboardUI() = 0;
    virtual void reportScore(std::int64_t score, const std::string& leaderboardId,
                             ReportCallback callback) = 0;
    // The signed-in player's best score on a board; nothing when there is none (or nobody is
    // signed in).
    using BestScoreCallback = std::function<void(std::optional<std::int64_t>)>;
    virtual void loadBestScore(const std::string& leaderboardId, BestScoreCallback callback) = 0;
};

}  // namespace md::services
