#pragma once
// Settings of the online services and of their offline stand-ins. Every key is listed here and in
// docs/services.md; the forced outcomes let a tester or a test drive each path of the game.
#include <initializer_list>
#include <string>

namespace md {
class Settings;
}

namespace md::services::keys {

// Seconds between a request and its callback on the main loop (all offline services).
inline constexpr const char* kCallbackDelay = "services.callbackDelay";

// Game services.
inline constexpr const char* kAuth = "services.auth";                      // succeed | refuse
inline constexpr const char* kSavedGameOpen = "services.savedGames.open";  // succeed | fail
inline constexpr const char* kSavedGameCommit = "services.savedGames.commit";
inline constexpr const char* kSavedGameRead = "services.savedGames.read";
inline constexpr const char* kLeaderboardId = "services.leaderboard.id";
inline constexpr const char* kLeaderboardReport = "services.leaderboard.report";  // succeed | fail
inline constexpr const char* kLeaderboardOrder =
    "services.leaderboard.order";  // ascending | descending

// Cloud services.
inline constexpr const char* kCloudSignIn = "services.cloud.signIn";  // succeed | fail
inline constexpr const char* kInternet = "services.internet";         // int: 1 reachable, 0 not

// Advertising.
inline constexpr const char* kAdUnitId = "services.ads.unitId";
inline constexpr const char* kAdLoad = "services.ads.load";            // fill | nofill | error
inline constexpr const char* kAdShow = "services.ads.show";            // succeed | fail
inline constexpr const char* kAdCountdown = "services.ads.countdown";  // seconds

}  // namespace md::services::keys

namespace md::services {

inline constexpr double kDefaultCallbackDelay = 0.1;
inline constexpr const char* kDefaultLeaderboardId = "marrowdeep.story_clear_time";
inline constexpr const char* kDefaultAdUnitId = "offline-rewarded";

// The leaderboard the story clear time goes to, and the rewarded ad unit, as configured.
std::string leaderboardId(const Settings& settings);
std::string adUnitId(const Settings& settings);

// The index of the stored value among choices, or defaultIndex when the key is missing. An
// unknown value is reported (naming the key and the accepted values) and gives the default.
int readChoice(const Settings& settings, const char* key,
               std::initializer_list<const char*> choices, int defaultIndex);

// A non-negative, finite number of seconds, or the default (an unusable value is reported).
double readSeconds(const Settings& settings, const char* key, double defaultValue);

}  // namespace md::services
