/*
 * Holds one rewarded ad at a time and replaces it after use. Start initializes the advertising
 * service, whose callback loads the first ad. A show request plays the held ad or, if none can be
 * shown, warns through the HUD and loads again; an ad that closes or fails to open also triggers a
 * load. Callbacks that touch the manager hold a Ref and test it first, since they can outlive it.
 */
#include "services/AdsManager.h"

#include "engine/core/Log.h"
#include "engine/platform/Settings.h"
#include "engine/platform/services/ServiceSettings.h"
#include "engine/platform/services/Services.h"
#include "ui/Hud.h"
// For the `uiScript` handle's field description only; the HUD is reached through Hud.
#include "ui/UIController.h"

namespace md {

void AdsManager::describe(ClassBuilder<AdsManager>& b) {
    b.field("adUnitId", &AdsManager::adUnitId)
        .field("uiScript", &AdsManager::uiScript)
        .op("LoadRewardedAd", &AdsManager::LoadRewardedAd)
        .op("ShowRewardedAdGun", &AdsManager::ShowRewardedAdGun)
        .op("ShowRewardedAdBuff", &AdsManager::ShowRewardedAdBuff)
        .op("ShowRewardedAdLife", &AdsManager::ShowRewardedAdLife);
}

void AdsManager::Start() {
    uiScript = UIController::instance;
    // An id set on the component takes precedence over the one from the settings.
    if (adUnitId.empty()) adUnitId = services::adUnitId(Settings::shared());
    // Callbacks arrive later on the main loop; the manager may be gone by then.
    Ref<AdsManager> self(this);
    services::advertising().initialize([self] {
        if (AdsManager* m = self.get()) m->LoadRewardedAd();
    });
}

void AdsManager::OnDestroy() {
    if (rewardedAd_) rewardedAd_->destroy();
    rewardedAd_.reset();
}

void AdsManager::LoadRewardedAd() {
    // The held ad is given up before the request goes out, so hasAd() is false until the new one
    // arrives, and stays false if loading fails.
    if (rewardedAd_) {
        rewardedAd_->destroy();
        rewardedAd_.reset();
    }
    Log::info("Loading the rewarded ad.");
    services::Advertising& ads = services::advertising();
    Ref<AdsManager> self(this);
    ads.loadRewardedAd(adUnitId, ads.createRequest(),
                       [self](std::shared_ptr<services::RewardedAd> ad,
                              const std::optional<services::AdError>& error) {
                           // A failed load is logged without a retry here; the next show request
                           // finds no ad and loads again.
                           if (error || !ad) {
                               Log::error("Rewarded ad failed to load an ad with error : " +
                                          (error ? error->toString() : std::string("no ad")));
                               return;
                           }
                           AdsManager* m = self.get();
                           // The ad came for a manager that is gone, so nobody would own it and it
                           // is destroyed here.
                           if (!m) {
                               ad->destroy();
                               return;
                           }
                           Log::info("Rewarded ad loaded with response : " + ad->responseInfo());
                           m->rewardedAd_ = std::move(ad);
                           // The move has emptied the local pointer, so the handlers are attached
                           // through the member. They belong to the ad's own events, and each
                           // newly loaded ad needs them again.
                           m->RegisterEventHandlers(*m->rewardedAd_);
                       });
}

void AdsManager::ShowRewardedAdGun() {
    show(&Hud::adRewardGun);
}
void AdsManager::ShowRewardedAdBuff() {
    show(&Hud::adRewardBuff);
}
void AdsManager::ShowRewardedAdLife() {
    show(&Hud::adRewardLife);
}

// The argument points to one of the HUD's handlers, so a single path serves gun, buff and life. It
// is called from the reward callback, not when the ad opens or closes.
void AdsManager::show(void (Hud::*reward)()) {
    if (rewardedAd_ && rewardedAd_->canShowAd()) {
        Ref<AdsManager> self(this);
        rewardedAd_->show([self, reward](const services::Reward&) {
            AdsManager* m = self.get();
            if (!m) return;
            (Hud::of(m->uiScript).*reward)();
        });
        return;
    }
    Hud::of(uiScript).NoAdWarning();
    LoadRewardedAd();
}

void AdsManager::RegisterEventHandlers(services::RewardedAd& ad) {
    Ref<AdsManager> self(this);
    ad.events.onAdPaid = [](const services::AdValue& v) {
        Log::info("Rewarded ad paid " + std::to_string(v.valueMicros) + " " + v.currencyCode + ".");
    };
    ad.events.onAdImpressionRecorded = [] { Log::info("Rewarded ad recorded an impression."); };
    ad.events.onAdClicked = [] { Log::info("Rewarded ad was clicked."); };
    ad.events.onAdFullScreenContentOpened = [] {
        Log::info("Rewarded ad full screen content opened.");
    };
    ad.events.onAdFullScreenContentClosed = [self] {
        Log::info("Rewarded ad full screen content closed.");
        // The ad just shown is used up; LoadRewardedAd destroys it and asks for the next.
        if (AdsManager* m = self.get()) m->LoadRewardedAd();
    };
    ad.events.onAdFullScreenContentFailed = [self](const services::AdError& e) {
        Log::error("Rewarded ad failed to open full screen content with error : " + e.toString());
        // Without this load the ad that failed to open would stay in rewardedAd_.
        if (AdsManager* m = self.get()) m->LoadRewardedAd();
    };
}

MD_REGISTER_COMPONENT(AdsManager)

}  // namespace md
