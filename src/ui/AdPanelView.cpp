/*
 * Connects the offline advertising service to a panel on screen. Awake() registers this view as
 * the presenter; from present() until dismiss() or OnDestroy(), ad_ points to the ad being shown,
 * which the view does not own. Update() draws its countdown, and the buttons pass their clicks on
 * to it.
 */
#include "ui/AdPanelView.h"

#include <cmath>

#include "engine/platform/services/OfflineAdvertising.h"
#include "engine/platform/services/Services.h"

namespace md {

namespace {
services::OfflineAdvertising* offlineAds() {
    // Null when another advertising implementation is in use; the view then registers with
    // nothing.
    return dynamic_cast<services::OfflineAdvertising*>(&services::advertising());
}
}  // namespace

void AdPanelView::describe(ClassBuilder<AdPanelView>& b) {
    b.field("panel", &AdPanelView::panel)
        .field("countdownText", &AdPanelView::countdownText)
        .op("Close", &AdPanelView::Close)
        .op("Click", &AdPanelView::Click);
}

void AdPanelView::Awake() {
    if (services::OfflineAdvertising* ads = offlineAds()) ads->setPresenter(this);
}

void AdPanelView::OnDestroy() {
    // The service must not keep a presenter that is gone; a newer panel (the next scene's HUD,
    // created before this one is destroyed) stays.
    if (services::OfflineAdvertising* ads = offlineAds())
        if (ads->presenter() == this) ads->setPresenter(nullptr);
    ad_ = nullptr;
}

void AdPanelView::Update() {
    Text* label = countdownText.get();
    if (!ad_ || !label) return;
    double left = ad_->secondsLeft();
    // Rounded up, so 4.2 shows 5 and 0.3 still shows 1; a 0 is never displayed before the reward
    // text.
    label->text = left > 0 ? std::to_string(static_cast<int>(std::ceil(left))) : "Reward earned!";
}

void AdPanelView::present(services::AdPanel& ad) {
    ad_ = &ad;
    if (GameObject* p = panel.get()) p->SetActive(true);
    // Fills the label at once, so the text of an earlier ad is not seen until the next frame.
    Update();
}

void AdPanelView::dismiss(services::AdPanel& ad) {
    // A late dismissal of an earlier ad must not take down the one now showing.
    if (ad_ != &ad) return;
    ad_ = nullptr;
    if (GameObject* p = panel.get()) p->SetActive(false);
}

void AdPanelView::Close() {
    if (ad_) ad_->close();
}

void AdPanelView::Click() {
    if (ad_) ad_->click();
}

MD_REGISTER_COMPONENT(AdPanelView)

}  // namespace md
