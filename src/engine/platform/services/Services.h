#pragma once
// Where the game reaches the online services. The runner installs them at start (the offline ones
// on the desktop); a test installs its own.
#include <memory>
#include <string>

#include "engine/platform/services/Advertising.h"
#include "engine/platform/services/CloudServices.h"
#include "engine/platform/services/GameServices.h"

namespace md {
class Settings;
}

namespace md::services {

class OfflineGameServices;
class OfflineCloudServices;
class OfflineAdvertising;

// The installed services. Until something is installed, the offline ones are installed on first
// use from the shared settings and data folder.
GameServices& gameServices();
CloudServices& cloudServices();
Advertising& advertising();

void install(std::unique_ptr<GameServices> game, std::unique_ptr<CloudServices> cloud,
             std::unique_ptr<Advertising> ads);

// The offline services for these settings and data folder, sharing one account so that the game
// services' codes sign in to the cloud services.
struct OfflineSet {
    std::unique_ptr<OfflineGameServices> game;
    std::unique_ptr<OfflineCloudServices> cloud;
    std::unique_ptr<OfflineAdvertising> ads;
};
OfflineSet makeOffline(const Settings& settings, const std::string& dataFolder);

// Drops the installed services (their pending callbacks are dropped with them).
void uninstall();

}  // namespace md::services
