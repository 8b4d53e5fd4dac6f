/*
 * Holds the one set of services the game talks to and builds the offline set when something is
 * lacking. Each accessor first fills the empty slots and then returns a reference into its own, so
 * the reference lasts only until that slot is replaced or cleared.
 */
#include "engine/platform/services/Services.h"

#include "engine/platform/DataFolder.h"
#include "engine/platform/Settings.h"
#include "engine/platform/services/OfflineAccount.h"
#include "engine/platform/services/OfflineAdvertising.h"
#include "engine/platform/services/OfflineCloudServices.h"
#include "engine/platform/services/OfflineGameServices.h"

namespace md::services {
namespace {

struct Installed {
    std::unique_ptr<GameServices> game;
    std::unique_ptr<CloudServices> cloud;
    std::unique_ptr<Advertising> ads;
};

Installed& installed() {
    static Installed i;
    return i;
}

void ensureInstalled() {
    Installed& i = installed();
    if (i.game && i.cloud && i.ads) return;
    OfflineSet set = makeOffline(Settings::shared(), DataFolder::persistentDataPath());
    // Only empty slots take from the new set: a test that installed just its own game services
    // keeps them and gets the offline cloud services and ads. Parts not taken are destroyed on
    // return.
    if (!i.game) i.game = std::move(set.game);
    if (!i.cloud) i.cloud = std::move(set.cloud);
    if (!i.ads) i.ads = std::move(set.ads);
}

}  // namespace

OfflineSet makeOffline(const Settings& settings, const std::string& dataFolder) {
    auto account = std::make_shared<OfflineAccount>();
    OfflineSet set;
    set.game = std::make_unique<OfflineGameServices>(
        GameServicesConfig::fromSettings(settings, dataFolder), account);
    set.cloud = std::make_unique<OfflineCloudServices>(
        CloudServicesConfig::fromSettings(settings, dataFolder), account);
    set.ads = std::make_unique<OfflineAdvertising>(AdvertisingConfig::fromSettings(settings));
    return set;
}

GameServices& gameServices() {
    ensureInstalled();
    return *installed().game;
}

CloudServices& cloudServices() {
    ensureInstalled();
    return *installed().cloud;
}

Advertising& advertising() {
    ensureInstalled();
    return *installed().ads;
}

void install(std::unique_ptr<GameServices> game, std::unique_ptr<CloudServices> cloud,
             std::unique_ptr<Advertising> ads) {
    Installed& i = installed();
    // Each assignment destroys the service held before. A null argument leaves the slot empty, and
    // the next accessor call fills it with an offline service.
    i.game = std::move(game);
    i.cloud = std::move(cloud);
    i.ads = std::move(ads);
}

void uninstall() {
    install(nullptr, nullptr, nullptr);
}

}  // namespace md::services
