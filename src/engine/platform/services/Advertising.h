#pragma once
// Rewarded advertisements: load one for an ad unit, show it, and hear about it through its events.
// Every callback and event runs later on the main loop, never inside the call that caused it, so a
// handler may destroy the ad or load the next one.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace md::services {

struct AdError {
    int code = 0;
    std::string domain;
    std::string message;

    std::string toString() const;
};

// What an impression earned; value in millionths of the currency unit.
struct AdValue {
    std::int64_t valueMicros = 0;
    std::string currencyCode;
};

struct Reward {
    std::string type;
    double amount = 0;
};

// Targeting and extras would go here; the game sends an empty request.
struct AdRequest {};

struct RewardedAdEvents {
    std::function<void(const AdValue&)> onAdPaid;
    std::function<void()> onAdImpressionRecorded;
    std::function<void()> onAdClicked;
    std::function<void()> onAdFullScreenContentOpened;
    std::function<void()> onAdFullScreenContentClosed;
    std::function<void(const AdError&)> onAdFullScreenContentFailed;
};

class RewardedAd {
  public:
    virtual ~RewardedAd() = default;

    RewardedAdEvents events;

    // True until the ad is shown or destroyed: an ad is shown once.
    virtual bool canShowAd() const = 0;
    // onUserEarnedReward runs only when the user watched the ad to its end, once the game is
    // back from the ad (just before the closed event).
    virtual void show(std::function<void(const Reward&)> onUserEarnedReward) = 0;
    // Takes the ad down if it is up; no event or reward arrives after this.
    virtual void destroy() = 0;
    virtual std::string responseInfo() const = 0;
};

class Advertising {
  public:
    using LoadCallback =
        std::function<void(std::shared_ptr<RewardedAd> ad, const std::optional<AdError>& error)>;

    virtual ~Advertising() = default;

    virtual void initialize(std::function<void()> onComplete) = 0;
    AdRequest createRequest() const { return {}; }
    // Exactly one of ad and error is set in the callback.
    virtual void loadRewardedAd(const std::string& adUnitId, const AdRequest& request,
                                LoadCallback callback) = 0;
};

}  // namespace md::services
