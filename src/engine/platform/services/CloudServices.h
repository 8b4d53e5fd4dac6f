#pragma once
// The cloud-services platform: its own sign-in (with a game-services code, or anonymous) and the
// remote configuration. Every callback runs later on the main loop, never inside the call.
#include <functional>
#include <map>
#include <string>

namespace md::services {

// The outcome of an asynchronous task: it completed, or it failed with a message.
struct TaskResult {
    bool ok = true;
    std::string error;

    static TaskResult success() { return {}; }
    static TaskResult failure(std::string message) { return {false, std::move(message)}; }
};

struct RemoteConfigResponse {
    enum class Origin { Default, Cached, Remote };
    Origin origin = Origin::Default;  // where the configuration now in effect came from
    bool ok = false;                  // the fetch reached the configuration
    std::string error;                // why it did not
};

// Attributes the configuration can be targeted by; the game sends none.
struct FetchAttributes {
    std::map<std::string, std::string> user;
    std::map<std::string, std::string> app;
};

class CloudServices {
  public:
    using Completion = std::function<void(const TaskResult&)>;
    using FetchHandler = std::function<void(const RemoteConfigResponse&)>;

    virtual ~CloudServices() = default;

    virtual void initialize(Completion done) = 0;
    virtual bool isInitialized() const = 0;

    virtual bool isSignedIn() const = 0;
    virtual void signInWithGoogle(const std::string& authCode, Completion done) = 0;
    virtual void signInAnonymously(Completion done) = 0;

    virtual bool internetReachable() const = 0;

    // Handlers of the fetch-completed event; the id unsubscribes (a scene that goes away must).
    virtual int subscribeFetchCompleted(FetchHandler handler) = 0;
    virtual void unsubscribeFetchCompleted(int id) = 0;
    virtual void fetchConfigs(const FetchAttributes& attributes = {}) = 0;

    // Values of the configuration in effect (empty before the first fetch completes).
    virtual std::string getString(const std::string& key,
                                  const std::string& defaultValue) const = 0;
    virtual std::string configAsText() const = 0;
};

}  // namespace md::services
