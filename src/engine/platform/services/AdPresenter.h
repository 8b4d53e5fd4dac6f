#pragma once
// The full-screen panel an offline rewarded ad is shown on. The interface implements
// AdPresenter; the ad hands it an AdPanel to draw from and to press.
namespace md::services {

class AdPanel {
  public:
    virtual ~AdPanel() = default;

    virtual double countdownSeconds() const = 0;
    // Counts down on the main loop's clock; 0 once the ad has been watched.
    virtual double secondsLeft() const = 0;
    virtual bool rewardEarned() const = 0;

    // The close button. Before the countdown ends it forfeits the reward; after it, it hands the
    // reward over.
    virtual void close() = 0;
    // A press on the ad itself.
    virtual void click() = 0;
};

class AdPresenter {
  public:
    virtual ~AdPresenter() = default;

    // Put the panel up. The reference stays valid until dismiss().
    virtual void present(AdPanel& panel) = 0;
    virtual void dismiss(AdPanel& panel) = 0;
};

}  // namespace md::services
