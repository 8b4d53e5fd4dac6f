#pragma once
// Our own full-screen panel that rewarded ads are shown on: it goes up when an ad opens, counts
// the seconds the player must watch, and its close button ends the ad (early: no reward).
#include "engine/core/GameObject.h"
#include "engine/platform/services/AdPresenter.h"
#include "engine/ui/Text.h"

namespace md {

class AdPanelView : public Component, public services::AdPresenter {
    MD_COMPONENT(AdPanelView, Component)
    Ref<GameObject> panel;  // shown while an ad is up
    Ref<Text> countdownText;

    static void describe(ClassBuilder<AdPanelView>& b);
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    void present(services::AdPanel& ad) override;
    void dismiss(services::AdPanel& ad) override;
    // The close button.
    void Close();
    void Click();

    bool showing() const { return ad_ != nullptr; }

  private:
    services::AdPanel* ad_ = nullptr;
};

}  // namespace md
