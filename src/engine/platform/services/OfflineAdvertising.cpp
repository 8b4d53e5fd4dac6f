#include "engine/platform/services/OfflineAdvertising.h"

#include <cstdint>

#include "engine/core/Log.h"
#include "engine/core/MainQueue.h"
#include "engine/platform/Settings.h"
#include "engine/platform/services/ServiceSettings.h"

namespace md::services {

std::string AdError::toString() const {
    return "Code: " + std::to_string(code) + ", Domain: " + domain + ", Message: " + message;
}

struct OfflineAdvertising::State {
    AdvertisingConfig config;
    AdPresenter* presenter = nullptr;
    bool initialized = false;
    std::uint64_t nextResponse = 1;
};

namespace {

constexpr const char* kDomain = "offline";

AdError offlineError(int code, std::string message) {
    return {code, kDomain, std::move(message)};
}

// Calls a copy of the handler: the handler may destroy the ad, which clears the original.
template <typename Handler, typename... Args>
void fire(const Handler& handler, const Args&... args) {
    Handler copy = handler;
    if (copy) copy(args...);
}

class OfflineRewardedAd : public RewardedAd,
                          public AdPanel,
                          public std::enable_shared_from_this<OfflineRewardedAd> {
  public:
    OfflineRewardedAd(std::shared_ptr<OfflineAdvertising::State> ads, std::string unitId,
                      std::uint64_t responseId)
        : ads_(std::move(ads)),
          unitId_(std::move(unitId)),
          responseId_(responseId),
          countdown_(ads_->config.countdownSeconds) {}

    ~OfflineRewardedAd() override { dismissPanel(); }

    bool canShowAd() const override { return phase_ == Phase::Ready; }

    void show(std::function<void(const Reward&)> onUserEarnedReward) override {
        if (phase_ == Phase::Destroyed) {
            Log::warning("rewarded ad: show() on a destroyed ad");
            return;
        }
        if (phase_ != Phase::Ready) {
            fail(OfflineAdvertising::kErrorAlreadyShown, "The ad has already been shown.");
            return;
        }
        phase_ = Phase::Opening;
        onReward_ = std::move(onUserEarnedReward);
        later(ads_->config.callbackDelay, [](OfflineRewardedAd& ad) { ad.open(); });
    }

    void destroy() override {
        dismissPanel();
        phase_ = Phase::Destroyed;
        // Handlers often hold on to their owner; let go of them as the ad is gone.
        onReward_ = nullptr;
        events = {};
    }

    std::string responseInfo() const override {
        return "{ResponseId: offline-" + std::to_string(responseId_) + ", AdUnitId: " + unitId_ +
               ", Adapter: offline panel}";
    }

    double countdownSeconds() const override { return countdown_; }

    double secondsLeft() const override {
        if (rewardEarned_) return 0.0;
        if (phase_ != Phase::Showing) return countdown_;
        double left = countdown_ - (MainQueue::now() - openedAt_);
        return left > 0 ? left : 0.0;
    }

    bool rewardEarned() const override { return rewardEarned_; }

    void close() override {
        if (phase_ != Phase::Showing) return;
        phase_ = Phase::Closed;
        dismissPanel();
        // The reward reaches the game when the player is back from the ad, not while the panel
        // still covers the screen: a phone's game stands behind a full-screen ad until it is
        // closed, and a reward taken under the panel (a revive) would play out unseen.
        std::function<void(const Reward&)> reward;
        if (rewardEarned_) reward = std::move(onReward_);
        onReward_ = nullptr;
        later(ads_->config.callbackDelay, [reward](OfflineRewardedAd& ad) {
            if (reward) reward(Reward{"Reward", 1});
            if (ad.phase_ != Phase::Destroyed) fire(ad.events.onAdFullScreenContentClosed);
        });
    }

    void click() override {
        if (phase_ != Phase::Showing) return;
        later(ads_->config.callbackDelay,
              [](OfflineRewardedAd& ad) { fire(ad.events.onAdClicked); });
    }

  private:
    enum class Phase { Ready, Opening, Showing, Closed, Failed, Destroyed };

    // Runs fn on the main loop after delay, unless the ad has been destroyed (or freed) by then.
    // The ad is held for the length of fn, since a handler may drop the last reference to it.
    template <typename Fn>
    void later(double delay, Fn fn) {
        std::weak_ptr<OfflineRewardedAd> weak = weak_from_this();
        MainQueue::post(
            [weak, fn = std::move(fn)] {
                auto self = weak.lock();
                if (self && self->phase_ != Phase::Destroyed) fn(*self);
            },
            delay);
    }

    void fail(int code, std::string message) {
        AdError error = offlineError(code, std::move(message));
        later(ads_->config.callbackDelay, [error](OfflineRewardedAd& ad) {
            fire(ad.events.onAdFullScreenContentFailed, error);
        });
    }

    // Runs on the main loop: the moment the ad goes full screen.
    void open() {
        if (phase_ != Phase::Opening) return;
        AdPresenter* presenter = ads_->presenter;
        std::string problem;
        if (!ads_->config.showSucceeds) {
            problem = "The ad failed to open (";
            problem += keys::kAdShow;
            problem += ").";
        } else if (!presenter) {
            problem = "There is no panel to show the ad on.";
        }
        if (!problem.empty()) {
            phase_ = Phase::Failed;
            onReward_ = nullptr;
            AdError error = offlineError(OfflineAdvertising::kErrorInternal, problem);
            fire(events.onAdFullScreenContentFailed, error);
            return;
        }
        phase_ = Phase::Showing;
        countdown_ = ads_->config.countdownSeconds;
        openedAt_ = MainQueue::now();
        presentedOn_ = presenter;
        presenter->present(*this);
        later(countdown_, [](OfflineRewardedAd& ad) { ad.countdownEnded(); });

        // Each handler may destroy the ad; the ones after it then stay silent.
        fire(events.onAdFullScreenContentOpened);
        if (phase_ != Phase::Destroyed) fire(events.onAdImpressionRecorded);
        // Nothing is earned offline, but the event arrives as it would from a network.
        if (phase_ != Phase::Destroyed) fire(events.onAdPaid, AdValue{0, "USD"});
    }

    void countdownEnded() {
        // Closed early, failed or destroyed: the reward is forfeit. Otherwise it is earned now
        // (the panel says so) and handed over when the panel is closed.
        if (phase_ != Phase::Showing || rewardEarned_) return;
        rewardEarned_ = true;
    }

    void dismissPanel() {
        // A presenter that was unset since may be gone; only the current one is told.
        if (presentedOn_ && ads_->presenter == presentedOn_) presentedOn_->dismiss(*this);
        presentedOn_ = nullptr;
    }

    std::shared_ptr<OfflineAdvertising::State> ads_;
    std::string unitId_;
    std::uint64_t responseId_;
    Phase phase_ = Phase::Ready;
    std::function<void(const Reward&)> onReward_;
    AdPresenter* presentedOn_ = nullptr;
    double countdown_;
    double openedAt_ = 0;
    bool rewardEarned_ = false;
};

}  // namespace

AdvertisingConfig AdvertisingConfig::fromSettings(const Settings& settings) {
    AdvertisingConfig c;
    c.callbackDelay = readSeconds(settings, keys::kCallbackDelay, kDefaultCallbackDelay);
    c.load = static_cast<AdLoadOutcome>(
        readChoice(settings, keys::kAdLoad, {"fill", "nofill", "error"}, 0));
    c.showSucceeds = readChoice(settings, keys::kAdShow, {"succeed", "fail"}, 0) == 0;
    c.countdownSeconds = readSeconds(settings, keys::kAdCountdown, 5.0);
    return c;
}

OfflineAdvertising::OfflineAdvertising(AdvertisingConfig config)
    : state_(std::make_shared<State>()) {
    state_->config = config;
}

OfflineAdvertising::~OfflineAdvertising() = default;

AdvertisingConfig& OfflineAdvertising::config() {
    return state_->config;
}

void OfflineAdvertising::setPresenter(AdPresenter* presenter) {
    state_->presenter = presenter;
}

AdPresenter* OfflineAdvertising::presenter() const {
    return state_->presenter;
}

void OfflineAdvertising::initialize(std::function<void()> onComplete) {
    std::weak_ptr<State> weak = state_;
    MainQueue::post(
        [weak, onComplete = std::move(onComplete)] {
            auto s = weak.lock();
            if (!s) return;
            s->initialized = true;
            if (onComplete) onComplete();
        },
        state_->config.callbackDelay);
}

bool OfflineAdvertising::isInitialized() const {
    return state_->initialized;
}

void OfflineAdvertising::loadRewardedAd(const std::string& adUnitId, const AdRequest&,
                                        LoadCallback callback) {
    std::optional<AdError> error;
    if (adUnitId.empty()) {
        error = offlineError(kErrorInvalidRequest, "The ad unit id is empty.");
    } else if (state_->config.load == AdLoadOutcome::NoFill) {
        error = offlineError(kErrorNoFill, "No fill.");
    } else if (state_->config.load == AdLoadOutcome::Error) {
        error = offlineError(kErrorInternal, "Internal error.");
    }
    std::weak_ptr<State> weak = state_;
    MainQueue::post(
        [weak, adUnitId, error, callback = std::move(callback)] {
            auto s = weak.lock();
            if (!s || !callback) return;
            if (error) {
                callback(nullptr, error);
                return;
            }
            callback(std::make_shared<OfflineRewardedAd>(s, adUnitId, s->nextResponse++),
                     std::nullopt);
        },
        state_->config.callbackDelay);
}

}  // namespace md::services
