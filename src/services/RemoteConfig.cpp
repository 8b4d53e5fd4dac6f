/*
 * Fetches the remote configuration and compares its version with the one the main menu holds.
 * Start() goes directly to fetch() when the internet cannot be reached; otherwise it first starts
 * the cloud services and makes sure that some user is signed in. The answer returns through the
 * subscription made in fetch() to ApplyRemoteSettings(), and OnDestroy() ends that subscription.
 */
#include "services/RemoteConfig.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/services/Services.h"
#include "ui/MainMenu.h"

namespace md {

namespace {

// True for an empty string as well, since all_of holds when there is nothing to test.
bool blank(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r';
    });
}

// "1.2.10" as {1, 2, 10}; nothing for anything else (letters, empty parts, a part too long to
// be a version number).
std::optional<std::vector<unsigned long>> dotted(const std::string& version) {
    std::vector<unsigned long> parts;
    std::size_t from = 0;
    while (true) {
        const std::size_t dot = version.find('.', from);
        // For "1.2.10" the passes cut out "1", "2" and "10"; the last finds no dot, and npos as
        // the length takes the rest of the string. A trailing dot, as in "1.", leaves an empty
        // last part and so gives nothing.
        const std::string part = version.substr(from, dot == std::string::npos ? dot : dot - from);
        // Nine digits make at most 999999999, which fits even a 32-bit unsigned long, so
        // std::stoul below cannot throw for range or for lack of digits.
        if (part.empty() || part.size() > 9 ||
            !std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return std::nullopt;
        parts.push_back(std::stoul(part));
        if (dot == std::string::npos) return parts;
        from = dot + 1;
    }
}

}  // namespace

void RemoteConfig::describe(ClassBuilder<RemoteConfig>& b) {
    b.field("newVersion", &RemoteConfig::newVersion);
}

bool RemoteConfig::updateAvailable(const std::string& current, const std::string& remote) {
    if (blank(remote)) return false;
    auto mine = dotted(current);
    auto theirs = dotted(remote);
    if (!mine || !theirs) return current != remote;
    const std::size_t n = std::max(mine->size(), theirs->size());
    // Vectors compare element by element, and a longer one wins when the shorter is its prefix.
    // Without the padding, remote "1.2.0" would count as newer than "1.2". With it both are {1, 2,
    // 0}, while "1.2.1" is still higher and "1.9" stays below "1.10".
    mine->resize(n, 0);
    theirs->resize(n, 0);
    return *theirs > *mine;
}

void RemoteConfig::Start() {
    services::CloudServices& cloud = services::cloudServices();
    if (!cloud.internetReachable()) {
        fetch();
        return;
    }
    InitializeRemoteConfigAsync();
}

void RemoteConfig::OnDestroy() {
    // An id of 0 stands for no subscription, so a component destroyed before it ever fetched has
    // nothing to undo.
    if (subscription_) services::cloudServices().unsubscribeFetchCompleted(subscription_);
    subscription_ = 0;
}

void RemoteConfig::InitializeRemoteConfigAsync() {
    Ref<RemoteConfig> self(this);
    services::cloudServices().initialize([self](const services::TaskResult& init) {
        RemoteConfig* me = self.get();
        if (!me) return;
        if (!init.ok) {
            Log::error("Remote config: the cloud services did not start: " + init.error);
            return;
        }
        services::CloudServices& cloud = services::cloudServices();
        if (cloud.isSignedIn()) {
            me->fetch();
            return;
        }
        cloud.signInAnonymously([self](const services::TaskResult& signIn) {
            RemoteConfig* me = self.get();
            if (!me) return;
            // The sign-in at start may have got there first; that user serves as well.
            if (!signIn.ok && !services::cloudServices().isSignedIn()) {
                Log::error("Remote config: anonymous sign-in failed: " + signIn.error);
                return;
            }
            me->fetch();
        });
    });
}

void RemoteConfig::fetch() {
    services::CloudServices& cloud = services::cloudServices();
    Ref<RemoteConfig> self(this);
    // Subscribes once, before the request: a second subscription would apply each answer twice,
    // and a later one could miss an answer given inside fetchConfigs().
    if (!subscription_)
        subscription_ =
            cloud.subscribeFetchCompleted([self](const services::RemoteConfigResponse& r) {
                if (RemoteConfig* me = self.get()) me->ApplyRemoteSettings(r);
            });
    cloud.fetchConfigs(services::FetchAttributes{});
}

void RemoteConfig::ApplyRemoteSettings(const services::RemoteConfigResponse&) {
    services::CloudServices& cloud = services::cloudServices();
    Log::info("Remote config: " + cloud.configAsText());
    // A missing key gives an empty string, which updateAvailable() treats as no update. The value
    // is stored before the menu is looked up, so newVersion is filled even without a menu.
    newVersion = cloud.getString(kVersionKey, "");
    MainMenu* menu = MainMenu::instance.get();
    if (!menu) return;
    if (!updateAvailable(menu->currentVer, newVersion)) return;
    Log::info("Update Available");
    menu->showUpdateNotice();
}

MD_REGISTER_COMPONENT(RemoteConfig)

}  // namespace md
