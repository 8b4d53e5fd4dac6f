/*
 * Runs a one-day cooldown held as text in lastBuyTime, where an empty string means that none is
 * running. Start copies the stored time from the profile; Update then measures its age against the
 * UTC clock and keeps the item hidden until the day has passed. Clearing the text ends the work,
 * so later frames return at once.
 */
#include "progression/ShopItemTimer.h"

#include "engine/core/Math.h"
#include "engine/physics/BoxCollider2D.h"
#include "player/PlayerController.h"
#include "progression/CharTracker.h"
#include "progression/ShopClock.h"

namespace md {

Ref<ShopItemTimer> ShopItemTimer::instance;

void ShopItemTimer::describe(ClassBuilder<ShopItemTimer>& b) {
    b.field("Cost", &ShopItemTimer::Cost)
        .field("isInZone", &ShopItemTimer::isInZone)
        .field("timerItem", &ShopItemTimer::timerItem)
        .field("lastBuyTime", &ShopItemTimer::lastBuyTime)
        .field("itemObject", &ShopItemTimer::itemObject)
        .field("caseObject", &ShopItemTimer::caseObject)
        .field("texts", &ShopItemTimer::texts)
        .field("box1", &ShopItemTimer::box1)
        .field("box2", &ShopItemTimer::box2)
        .field("isBought", &ShopItemTimer::isBought);
}

void ShopItemTimer::Start() {
    instance = this;
    if (!timerItem) return;
    if (CharTracker* profile = CharTracker::instance.get()) {
        lastBuyTime = profile->storeItemTime1;
        // The profile keeps the time of the camp's first timed item.
        if (profile->storeItems.empty() || !profile->storeItems[0].get())
            profile->storeItems = {Ref<GameObject>(gameObject())};
    }
    isBought = false;
}

void ShopItemTimer::show(bool shown) {
    for (const Ref<GameObject>* box : {&box1, &box2})
        if (GameObject* o = box->get())
            if (BoxCollider2D* c = o->GetComponent<BoxCollider2D>()) c->setEnabled(shown);
    SetActive(itemObject, shown);
    SetActive(caseObject, shown);
    for (const Ref<GameObject>& t : texts) SetActive(t, shown);
}

void ShopItemTimer::Update() {
    if (!timerItem || lastBuyTime.empty()) return;
    currentTime = DateTime::utcNow();
    // A stored time later than now is rewritten in lastBuyTime, which makes the span below
    // zero-length and leaves a full day to run.
    std::optional<DateTime> at = shop::settleTime(lastBuyTime, currentTime);
    show(false);
    if (at) {
        lastTimeClicked = *at;
        span = currentTime - lastTimeClicked;
        // Bought at 16:40:05, the item is still away at 16:40:04 the next day and due at 16:40:05,
        // since exactly 1440 minutes is not below the limit.
        if (span.totalMinutes() < kDayMinutes) return;
    }
    // The day is over (or the stored time names none).
    PlayerController* p = PlayerController::instance.get();
    const bool near =
        p && math::distance(p->transform().position(), transform().position()) <= kShowDistance;
    if (!near && !isBought) show(true);
    // Cleared even when the item stays hidden, so walking away afterwards does not bring it back
    // and the profile is not saved again each frame.
    lastBuyTime.clear();
    if (CharTracker* profile = CharTracker::instance.get()) profile->SavePlayer();
}

MD_REGISTER_COMPONENT(ShopItemTimer)

}  // namespace md
