/*
 * Gives a random gun for a watched advertisement, up to a fixed number of vends. buttonClicked
 * checks the quota and the stock and only then asks the HUD for confirmation; PlayAd checks both
 * again, drops the gun, counts it and stamps the time. adCount and lastVendTime work as a pair:
 * Update sets the count back to zero once a full day has passed since the stamp, and an empty
 * stamp means there is nothing to wait for.
 */
#include "progression/VendingMachine2.h"

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider2D.h"
#include "engine/platform/Settings.h"
#include "player/PlayerController.h"
#include "progression/CharTracker.h"
#include "progression/PickupManager.h"
#include "progression/ShopClock.h"
#include "ui/Hud.h"

namespace md {

Ref<VendingMachine2> VendingMachine2::instance;

void VendingMachine2::describe(ClassBuilder<VendingMachine2>& b) {
    b.field("common", &VendingMachine2::common)
        .field("uncommon", &VendingMachine2::uncommon)
        .field("unique", &VendingMachine2::unique)
        .field("legend", &VendingMachine2::legend)
        .field("Message1", &VendingMachine2::Message1)
        .field("Message2", &VendingMachine2::Message2)
        .field("canVend", &VendingMachine2::canVend)
        .field("cantVend", &VendingMachine2::cantVend)
        .field("inVendZone", &VendingMachine2::inVendZone)
        .field("lastVendTime", &VendingMachine2::lastVendTime)
        .field("coolDown", &VendingMachine2::coolDown)
        .field("cost", &VendingMachine2::cost)
        .field("minutes", &VendingMachine2::minutes)
        .field("seconds", &VendingMachine2::seconds)
        .field("adCount", &VendingMachine2::adCount)
        .field("checkGunsList", &VendingMachine2::checkGunsList)
        .op("AddGunsList", &VendingMachine2::AddGunsList)
        .op("buttonClicked", &VendingMachine2::buttonClicked)
        .op("PlayAd", &VendingMachine2::PlayAd)
        .op("AddCount", &VendingMachine2::AddCount);
}

void VendingMachine2::Start() {
    instance = this;
    if (CharTracker* profile = CharTracker::instance.get()) lastVendTime = profile->vendingTime2;
    Settings& settings = Settings::shared();
    if (!settings.hasKey(kGunCountKey)) settings.setInt(kGunCountKey, 0);
    adCount = settings.getInt(kCountKey, 0);
    SetActive(Message1, false);
    SetActive(Message2, false);
    checkGunsList = false;
    Invoke("AddGunsList", kFillDelay);
}

GunRarityLists VendingMachine2::lists() const {
    return {common, uncommon, unique, legend};
}

void VendingMachine2::AddGunsList() {
    if (fillGunLists(common, uncommon, unique, legend)) checkGunsList = true;
}

// Called after each change of adCount outside Start, so the settings store keeps up with the
// count.
void VendingMachine2::saveCount() {
    Settings::shared().setInt(kCountKey, adCount);
}

void VendingMachine2::Update() {
    if (checkGunsList && legend.empty()) AddGunsList();
    if (lastVendTime.empty()) return;
    currentTime = DateTime::utcNow();
    std::optional<DateTime> at = shop::settleTime(lastVendTime, currentTime);
    if (at) {
        lastTimeClicked = *at;
        span = currentTime - lastTimeClicked;
        // Each vend renews the stamp, so the day runs from the latest gun and not the first: after
        // vends at 09:00 and 15:00, the count resets at 15:00 the next day.
        if (span.totalMinutes() < kDayMinutes) return;
    }
    // The day is over (or the stored time names none): the count starts again.
    lastVendTime.clear();
    adCount = 0;
    saveCount();
    if (CharTracker* profile = CharTracker::instance.get()) profile->SavePlayer();
}

// The refusal stays up until the player leaves the trigger; the prompt returns with the next
// entry.
void VendingMachine2::refuse() {
    SetActive(Message2, true);
    SetActive(Message1, false);
}

void VendingMachine2::buttonClicked() {
    // The fixed roll of 0 only probes for a list to draw from; no random number is used and
    // nothing is counted yet. At a count of 99 the offer is still made, at 100 it is refused.
    if (lists().empty()) AddGunsList();
    // No advertisement is offered for a gun the machine cannot give.
    if (adCount >= kVendsPerDay || !gunListFor(lists(), 0, false)) {
        refuse();
        return;
    }
    Hud::get().confirmAdItem();
}

void VendingMachine2::PlayAd() {
    PlayerController* player = PlayerController::instance.get();
    if (lists().empty()) AddGunsList();
    // The state may have changed while the advertisement ran, so quota and stock are checked
    // again. With the quota used up the draw is skipped, and the null gun leads to the refusal.
    GameObject* gun =
        adCount < kVendsPerDay ? drawGun(lists(), Random::Range(0, 100), false) : nullptr;
    // Returning before the count is raised means a reward that gives no gun uses up no vend.
    if (!player || !gun) {
        refuse();
        return;
    }
    const Vec3 p = player->transform().position();
    const Vec3 at{p.x + kSpawnOffsetX, p.y, p.z};
    Instantiate(gun, at);
    if (PickupManager* pickups = PickupManager::instance.get())
        Instantiate(pickups->spawnEffect.get(), at);
    ++adCount;
    saveCount();
    lastVendTime = shop::timeText(DateTime::utcNow());
    if (CharTracker* profile = CharTracker::instance.get()) profile->SavePlayer();
}

// Raises the count without giving a gun or renewing lastVendTime, so the reset time does not move.
// The count may pass the limit; the comparisons still refuse then.
void VendingMachine2::AddCount() {
    ++adCount;
    saveCount();
}

void VendingMachine2::OnTriggerEnter2D(Collider2D* other) {
    if (!other || !other->gameObject()->CompareTag("Player") || !canVend) return;
    Hud::get().showInteract(true);
    SetActive(Message1, true);
    inVendZone = true;
}

// Does not look at canVend, unlike the entry, so leaving clears the prompt and any refusal in
// either state.
void VendingMachine2::OnTriggerExit2D(Collider2D* other) {
    if (!other || !other->gameObject()->CompareTag("Player")) return;
    Hud::get().showInteract(false);
    SetActive(Message1, false);
    SetActive(Message2, false);
    inVendZone = false;
}

MD_REGISTER_COMPONENT(VendingMachine2)

}  // namespace md
