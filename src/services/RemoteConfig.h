#pragma once
// Reads the newest published version from the remote configuration on the title screen and, when
// it is newer than the app's, shows the title's update notice (whose button opens the store page).
#include <string>

#include "engine/core/GameObject.h"
#include "engine/platform/services/CloudServices.h"

namespace md {

class RemoteConfig : public Component {
    MD_COMPONENT(RemoteConfig, Component)
    std::string newVersion;  // "Version Number" of the fetched configuration

    static constexpr const char* kVersionKey = "Version Number";

    static void describe(ClassBuilder<RemoteConfig>& b);
    void Start() override;  // the fetch sequence
    void OnDestroy() override;

    void InitializeRemoteConfigAsync();
    void ApplyRemoteSettings(const services::RemoteConfigResponse& configResponse);

    // Whether a remote version calls for the update notice. An empty or blank one never does
    // (nothing was fetched). Dotted numbers ("1.10.2") are compared number by number, missing
    // parts counting as 0, and only a higher remote version counts; a version that is not a
    // dotted number differs or not, character by character.
    static bool updateAvailable(const std::string& currentVersion,
                                const std::string& remoteVersion);

  private:
    void fetch();
    int subscription_ = 0;
};

}  // namespace md
