#pragma once
// Cloud services without a network. Sign-in with a game-services code redeems the code the
// offline game services issued; the remote configuration is read from
// <data folder>/remote-config.json, one JSON object of keys and values.
#include <memory>
#include <string>

#include "engine/platform/services/CloudServices.h"

namespace md {
class Settings;
}

namespace md::services {

class OfflineAccount;

struct CloudServicesConfig {
    std::string dataFolder;
    double callbackDelay = 0.1;
    bool signInSucceeds = true;  // false refuses every sign-in, as a server that is down
    bool internetReachable = true;

    static CloudServicesConfig fromSettings(const Settings& settings, std::string dataFolder);
};

class OfflineCloudServices : public CloudServices {
  public:
    static constexpr std::size_t kMaxConfigBytes = 1 << 20;

    // account is the one the game services issue codes from; without it no code is known.
    OfflineCloudServices(CloudServicesConfig config, std::shared_ptr<OfflineAccount> account);
    ~OfflineCloudServices() override;

    CloudServicesConfig& config();

    void initialize(Completion done) override;
    bool isInitialized() const override;
    bool isSignedIn() const override;
    void signInWithGoogle(const std::string& authCode, Completion done) override;
    void signInAnonymously(Completion done) override;
    bool internetReachable() const override;
    int subscribeFetchCompleted(FetchHandler handler) override;
    void unsubscribeFetchCompleted(int id) override;
    void fetchConfigs(const FetchAttributes& attributes = {}) override;
    std::string getString(const std::string& key, const std::string& defaultValue) const override;
    std::string configAsText() const override;

    std::string configPath() const;

    struct State;

  private:
    std::shared_ptr<State> state_;
};

}  // namespace md::services
