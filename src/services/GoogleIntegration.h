#pragma once
// Signs the player in at start: to the game services (the saved games and the leaderboard need
// that user) and, with the one-time server authorisation code that sign-in yields, to the cloud
// services (the remote configuration's account). Each step waits for the one before; a failed
// step is logged and ends the sequence, and the game goes on without the signed-in services.
//
// The code is a credential: it is held in memory only until the cloud services have it, and is
// never logged, shown, dumped with the scene's state or written anywhere.
#include <string>

#include "engine/core/GameObject.h"

namespace md {

class GoogleIntegration : public Component {
    MD_COMPONENT(GoogleIntegration, Component)
    std::string GooglePlayError;  // set when the game-services sign-in fails

    static constexpr const char* kAuthError = "Failed to retrieve GPG auth code";

    static void describe(ClassBuilder<GoogleIntegration>& b);
    void Awake() override;  // activates the game services as the social platform
    void Start() override;  // the sign-in sequence

    void Authenticate();
    void SignInWithGoogleAsync(const std::string& authCode);

    // Whether a code is held (waiting for the cloud sign-in); the code itself never leaves.
    bool holdsCode() const { return !GooglePlayToken_.empty(); }

  private:
    void failed(const std::string& step, const std::string& why);
    std::string GooglePlayToken_;
};

}  // namespace md
