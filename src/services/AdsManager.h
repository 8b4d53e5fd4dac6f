#pragma once
// Rewarded advertisements for the HUD: keeps one ad loaded, shows it when the HUD asks for a gun,
// a buff or a life, and hands an earned reward to the HUD's handler for that kind. The reward
// comes only from the service's reward callback; closing an ad early earns nothing.
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/platform/services/Advertising.h"

namespace md {

class Hud;
class UIController;

class AdsManager : public Component {
    MD_COMPONENT(AdsManager, Component)
    std::string adUnitId;  // empty: the configured unit id
    Ref<UIController> uiScript;

    static void describe(ClassBuilder<AdsManager>& b);
    void Start() override;
    void OnDestroy() override;

    void LoadRewardedAd();
    void ShowRewardedAdGun();
    void ShowRewardedAdBuff();
    void ShowRewardedAdLife();
    void RegisterEventHandlers(services::RewardedAd& ad);

    bool hasAd() const { return rewardedAd_ != nullptr; }

  private:
    void show(void (Hud::*reward)());
    std::shared_ptr<services::RewardedAd> rewardedAd_;
};

}  // namespace md
