/*
 * Answers sign-in and remote-configuration requests from local state and hands each answer over
 * later through the main queue, so callers see the timing of a networked service. A request is
 * judged, and the configuration file read, at the moment of the call; the flags and values change
 * only when the queued answer runs. The answer to initialize has to arrive before a sign-in can
 * succeed, and a successful sign-in before fetchConfigs reads the file. getString and configAsText
 * then work on the values left by the last fetch that replaced them.
 */
#include "engine/platform/services/OfflineCloudServices.h"

#include <set>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/MainQueue.h"
#include "engine/platform/JsonFile.h"
#include "engine/platform/Settings.h"
#include "engine/platform/services/OfflineAccount.h"
#include "engine/platform/services/ServiceSettings.h"

namespace md::services {

using nlohmann::json;

// Lives behind a shared_ptr so that queued answers can hold it weakly and notice that the services
// are gone.
struct OfflineCloudServices::State {
    CloudServicesConfig config;
    std::shared_ptr<OfflineAccount> account;
    bool initialized = false;
    bool signedIn = false;
    // Set by the first fetch that loads a file and not reset afterwards; it decides between the
    // Cached and Default origin when a later fetch cannot go ahead.
    bool fetchedOnce = false;
    json values = json::object();
    // Ordered by id, so handlers run in the order they subscribed.
    std::map<int, FetchHandler> handlers;
    // Ids count up from 1 and are not reused, so an old id cannot remove a later subscriber.
    int nextHandler = 1;
    // Keys whose wrong type has already been logged; without it a getString polled every frame
    // would flood the log.
    std::set<std::string> reportedKeys;
};

namespace {

template <typename Fn>
void deliver(const std::shared_ptr<OfflineCloudServices::State>& state, Fn fn) {
    // The queue must not keep the state alive: an answer still waiting when the services are
    // destroyed is dropped, callback included. The lock then holds the state for as long as fn
    // runs.
    std::weak_ptr<OfflineCloudServices::State> weak = state;
    MainQueue::post(
        [weak, fn = std::move(fn)]() mutable {
            if (auto s = weak.lock()) fn(*s);
        },
        state->config.callbackDelay);
}

}  // namespace

CloudServicesConfig CloudServicesConfig::fromSettings(const Settings& settings,
                                                      std::string dataFolder) {
    CloudServicesConfig c;
    c.dataFolder = std::move(dataFolder);
    c.callbackDelay = readSeconds(settings, keys::kCallbackDelay, kDefaultCallbackDelay);
    // The choice is compared by its position in the list, so "succeed" has to stay first.
    c.signInSucceeds = readChoice(settings, keys::kCloudSignIn, {"succeed", "fail"}, 0) == 0;
    c.internetReachable = settings.getInt(keys::kInternet, 1) != 0;
    return c;
}

OfflineCloudServices::OfflineCloudServices(CloudServicesConfig config,
                                           std::shared_ptr<OfflineAccount> account)
    : state_(std::make_shared<State>()) {
    state_->config = std::move(config);
    state_->account = std::move(account);
}

OfflineCloudServices::~OfflineCloudServices() = default;

CloudServicesConfig& OfflineCloudServices::config() {
    return state_->config;
}

std::string OfflineCloudServices::configPath() const {
    return files::join(state_->config.dataFolder, "remote-config.json");
}

void OfflineCloudServices::initialize(Completion done) {
    deliver(state_, [done = std::move(done)](State& s) {
        s.initialized = true;
        if (done) done(TaskResult::success());
    });
}

bool OfflineCloudServices::isInitialized() const {
    return state_->initialized;
}
bool OfflineCloudServices::isSignedIn() const {
    return state_->signedIn;
}
bool OfflineCloudServices::internetReachable() const {
    return state_->config.internetReachable;
}

namespace {

// The checks every sign-in shares; empty when it may go ahead.
std::string signInRefusal(const OfflineCloudServices::State& s) {
    // The first check that fails supplies the message, so the order decides what a caller reads
    // when several apply.
    if (!s.initialized) return "the cloud services are not initialised";
    if (s.signedIn) return "a user is already signed in";
    if (!s.config.internetReachable) return "no internet connection";
    if (!s.config.signInSucceeds) {
        return std::string("sign-in refused by the server (") + keys::kCloudSignIn + ")";
    }
    return {};
}

}  // namespace

void OfflineCloudServices::signInWithGoogle(const std::string& authCode, Completion done) {
    std::string error = signInRefusal(*state_);
    // The code itself never appears in a message: it is a credential.
    if (error.empty() && authCode.empty()) error = "no authorisation code was given";
    // redeem is reached only when nothing else has refused the sign-in, so a failed connection
    // does not use up the code. A missing account counts as an unknown code.
    if (error.empty() && !(state_->account && state_->account->redeem(authCode))) {
        error = "the authorisation code is unknown or already used";
    }
    TaskResult result = error.empty() ? TaskResult::success() : TaskResult::failure(error);
    deliver(state_, [result, done = std::move(done)](State& s) {
        // isSignedIn turns true just before the callback, so the callback can already call
        // fetchConfigs.
        if (result.ok) s.signedIn = true;
        if (done) done(result);
    });
}

void OfflineCloudServices::signInAnonymously(Completion done) {
    std::string error = signInRefusal(*state_);
    TaskResult result = error.empty() ? TaskResult::success() : TaskResult::failure(error);
    deliver(state_, [result, done = std::move(done)](State& s) {
        if (result.ok) s.signedIn = true;
        if (done) done(result);
    });
}

int OfflineCloudServices::subscribeFetchCompleted(FetchHandler handler) {
    int id = state_->nextHandler++;
    state_->handlers[id] = std::move(handler);
    return id;
}

// An id that is unknown or already removed is ignored.
void OfflineCloudServices::unsubscribeFetchCompleted(int id) {
    state_->handlers.erase(id);
}

void OfflineCloudServices::fetchConfigs(const FetchAttributes&) {
    // Targeting by attributes needs a server; the local file is the one configuration for all.
    RemoteConfigResponse response;
    bool replace = false;  // the fetch reached the configuration "server"
    // Stays empty when the file is missing or damaged. As replace is true in those cases, the
    // older values are dropped and getString falls back to its defaults.
    json values = json::object();
    if (!state_->config.internetReachable) {
        response.error = "no internet connection";
    } else if (!state_->signedIn) {
        response.error = "no user is signed in";
    } else {
        replace = true;
        std::string path = configPath();
        // The file is read now, so a change made to it before the delivery shows up only in the
        // next fetch.
        jsonfile::Result file = jsonfile::read(path, kMaxConfigBytes);
        if (file.status == jsonfile::Status::Loaded) {
            values = std::move(file.value);
            response.ok = true;
            response.origin = RemoteConfigResponse::Origin::Remote;
        } else if (file.status == jsonfile::Status::Missing) {
            response.error = "remote configuration " + path + " not found; using defaults";
            Log::info(response.error);
        } else {
            response.error =
                "remote configuration " + path + " is damaged (" + file.error + "); using defaults";
            Log::error(response.error);
        }
    }
    if (!replace) {
        Log::info("remote configuration not fetched (" + response.error + ")");
    }
    deliver(state_, [response, replace, values = std::move(values)](State& s) mutable {
        if (replace) {
            s.values = std::move(values);
            // The new configuration may hold different types, so a wrong one is worth reporting
            // again.
            s.reportedKeys.clear();
            s.fetchedOnce = s.fetchedOnce || response.ok;
        } else {
            // Without a connection the last fetched configuration stays in effect.
            response.origin = s.fetchedOnce ? RemoteConfigResponse::Origin::Cached
                                            : RemoteConfigResponse::Origin::Default;
        }
        // A handler may unsubscribe (or subscribe) while the event is delivered.
        std::vector<FetchHandler> handlers;
        // Handlers are copied, not just their ids: one that is unsubscribed during this event
        // still receives it, and one added during it waits for the next.
        for (const auto& [id, h] : s.handlers) handlers.push_back(h);
        for (const auto& h : handlers) {
            if (h) h(response);
        }
    });
}

std::string OfflineCloudServices::getString(const std::string& key,
                                            const std::string& defaultValue) const {
    auto it = state_->values.find(key);
    if (it == state_->values.end()) return defaultValue;
    if (it->is_string()) return it->get<std::string>();
    // insert yields true only the first time a key is seen, which limits the message to one per
    // key and configuration.
    if (state_->reportedKeys.insert(key).second) {
        Log::error("remote configuration: \"" + key + "\" is " + it->type_name() +
                   ", not a string; using the default");
    }
    return defaultValue;
}

std::string OfflineCloudServices::configAsText() const {
    // Compact text on one line; invalid UTF-8 is replaced, where the default handler would throw.
    return state_->values.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace md::services
