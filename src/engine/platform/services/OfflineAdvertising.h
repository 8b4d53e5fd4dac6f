#pragma once
// Rewarded ads without a network: a loaded ad is shown on our own full-screen panel (AdPresenter)
// with a countdown and a close button. Watching to the end of the countdown earns the reward, which
// is handed over when the panel is closed; closing earlier earns nothing.
#include <memory>
#include <string>

#include "engine/platform/services/AdPresenter.h"
#include "engine/platform/services/Advertising.h"

namespace md {
class Settings;
}

namespace md::services {

enum class AdLoadOutcome { Fill, NoFill, Error };

struct AdvertisingConfig {
    double callbackDelay = 0.1;
    AdLoadOutcome load = AdLoadOutcome::Fill;
    bool showSucceeds = true;  // false: the ad fails to open
    double countdownSeconds = 5.0;

    static AdvertisingConfig fromSettings(const Settings& settings);
};

class OfflineAdvertising : public Advertising {
  public:
    // Error codes as the ad network reports them.
    static constexpr int kErrorInternal = 0;
    static constexpr int kErrorInvalidRequest = 1;
    static constexpr int kErrorNoFill = 3;
    static constexpr int kErrorAlreadyShown = 10;
    static constexpr int kErrorNotReady = 11;

    explicit OfflineAdvertising(AdvertisingConfig config);
    ~OfflineAdvertising() override;

    AdvertisingConfig& config();
    // The interface's ad panel; without one an ad fails to open. The presenter must be unset
    // before it goes away.
    void setPresenter(AdPresenter* presenter);
    AdPresenter* presenter() const;

    void initialize(std::function<void()> onComplete) override;
    bool isInitialized() const;
    void loadRewardedAd(const std::string& adUnitId, const AdRequest& request,
                        LoadCallback callback) override;

    struct State;

  private:
    std::shared_ptr<State> state_;
};

}  // namespace md::services
