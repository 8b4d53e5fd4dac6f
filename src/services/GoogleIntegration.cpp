/*
 * Runs the sign-in as a chain of callbacks: cloud initialisation, game-services sign-in, server
 * code, cloud sign-in. Each callback holds a Ref to the component and returns at once if it no
 * longer resolves, so an answer that arrives after the component is gone changes nothing. The code
 * waits in GooglePlayToken_ between the last two links.
 */
#include "services/GoogleIntegration.h"

#include "engine/core/Log.h"
#include "engine/platform/services/Services.h"

namespace md {

void GoogleIntegration::describe(ClassBuilder<GoogleIntegration>& b) {
    // GooglePlayToken is left out on purpose: described fields go into state dumps.
    b.field("GooglePlayError", &GoogleIntegration::GooglePlayError)
        .op("Authenticate", &GoogleIntegration::Authenticate);
}

void GoogleIntegration::Awake() {
    services::gameServices().activate();
}

void GoogleIntegration::Start() {
    Ref<GoogleIntegration> self(this);
    services::cloudServices().initialize([self](const services::TaskResult& result) {
        GoogleIntegration* me = self.get();
        if (!me) return;
        if (!result.ok) {
            me->failed("cloud services initialisation", result.error);
            return;
        }
        me->Authenticate();
    });
}

void GoogleIntegration::Authenticate() {
    Ref<GoogleIntegration> self(this);
    services::gameServices().authenticate([self](services::SignInStatus status) {
        GoogleIntegration* me = self.get();
        if (!me) return;
        if (status != services::SignInStatus::Success) {
            // The one failure that also fills the described field; the others reach only the log,
            // through failed().
            me->GooglePlayError = kAuthError;
            Log::error("Login Failed");
            me->failed("game services sign-in", "Failed");
            return;
        }
        Log::info("Login with Google was successful.");
        services::gameServices().requestServerSideAccess(true, [self](const std::string& code) {
            GoogleIntegration* me = self.get();
            if (!me) return;
            // An empty code is refused before it is stored, so holdsCode() stays false and the
            // cloud services are not asked.
            if (code.empty()) {
                me->failed("server authorisation code", "no code was given");
                return;
            }
            Log::info("Authorization code received.");
            me->GooglePlayToken_ = code;
            me->SignInWithGoogleAsync(me->GooglePlayToken_);
        });
    });
}

// authCode may refer to GooglePlayToken_ itself, as it does when called from Authenticate().
// Clearing the member then empties the argument too, so authCode must not be read after a clear.
void GoogleIntegration::SignInWithGoogleAsync(const std::string& authCode) {
    services::CloudServices& cloud = services::cloudServices();
    // The remote configuration may have signed in (anonymously) first; the code is then not
    // needed, and a second sign-in would only be refused.
    if (cloud.isSignedIn()) {
        // No cloud sign-in follows on this path, so its callback cannot drop the code; it has to
        // go here.
        GooglePlayToken_.clear();
        Log::info("Cloud services: a user is already signed in");
        return;
    }
    Ref<GoogleIntegration> self(this);
    cloud.signInWithGoogle(authCode, [self](const services::TaskResult& result) {
        GoogleIntegration* me = self.get();
        if (!me) return;
        // The code is good for one sign-in only, whatever its outcome.
        me->GooglePlayToken_.clear();
        if (!result.ok) {
            me->failed("cloud services sign-in", result.error);
            return;
        }
        Log::info("SignIn is successful.");
    });
}

void GoogleIntegration::failed(const std::string& step, const std::string& why) {
    Log::error("Sign-in stopped at the " + step + ": " + why);
}

MD_REGISTER_COMPONENT(GoogleIntegration)

}  // namespace md
