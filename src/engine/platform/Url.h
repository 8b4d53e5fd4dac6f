#pragma once
// Opening a web page for the player. The only link the game opens is its own store page, so that
// is the only one accepted: a link from anywhere else never reaches a program.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace md {
class Settings;
}

namespace md::url {

// Settings read here.
inline constexpr const char* kPackageIdKey = "store.packageId";
inline constexpr const char* kWebPrefixKey = "store.webPrefix";
inline constexpr const char* kDefaultPackageId = "com.marrowdeep.game";
inline constexpr const char* kDefaultWebPrefix = "https://play.google.com/store/apps/details?id=";
inline constexpr const char* kMarketPrefix = "market://details?id=";
// The desktop opener, started without a shell with the page as its only argument.
inline constexpr const char* kOpener = "xdg-open";

// Dot-separated names of letters, digits and underscores ("com.example.game_2").
bool isValidPackageId(std::string_view id);

// "https://" followed by characters that carry no meaning to a program's argument parsing or a
// shell (no spaces, quotes or controls), ending where the package id is appended.
bool isValidWebPrefix(std::string_view prefix);

// "market://details?id=" + the configured package id; empty (and reported) when the configured id
// is not valid.
std::string storeLink(const Settings& settings);

// The web page for a market:// store link; empty when the link is not the configured one or the
// web prefix setting is not valid (both reported).
std::string desktopPageFor(std::string_view link, const Settings& settings);

// Starts a program with argv (argv[0] looked up in PATH). Returns false when it could not be
// started; a missing program is logged by the caller.
using Launcher = std::function<bool(const std::vector<std::string>& argv)>;

// Replaces the launcher (tests record the argv instead of starting anything). An empty launcher
// restores the one that spawns the process.
void setLauncher(Launcher launcher);

// Opens the configured store link: its web page goes to the desktop opener, or to the log when
// there is none. Any other link is refused and logged. True when the opener was started.
bool openURL(std::string_view link, const Settings& settings);

}  // namespace md::url
