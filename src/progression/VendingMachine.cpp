/*
 * Sells a random gun for gems and closes the machine for a short cooldown after the sale. Start
 * takes the last sale time from the profile and schedules the filling of the four rarity lists;
 * Update refills them when needed and runs the cooldown. lastVendTime and canVend carry the state
 * between them: a sale stamps the time and closes the machine, and cooldown() clears the time and
 * opens it again. A derived machine changes only the virtual hooks for its instance, stored time
 * and spawn offset.
 */
#include "progression/VendingMachine.h"

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider2D.h"
#include "player/PlayerController.h"
#include "progression/CharTracker.h"
#include "progression/PickupManager.h"
#include "progression/ShopClock.h"
#include "run/LevelManager.h"
#include "services/GoogleSaveManager.h"
#include "ui/Hud.h"

namespace md {

Ref<VendingMachine> VendingMachine::instance;

void VendingMachine::describe(ClassBuilder<VendingMachine>& b) {
    b.field("common", &VendingMachine::common)
        .field("uncommon", &VendingMachine::uncommon)
        .field("unique", &VendingMachine::unique)
        .field("legend", &VendingMachine::legend)
        .field("Message1", &VendingMachine::Message1)
        .field("Message2", &VendingMachine::Message2)
        .field("canVend", &VendingMachine::canVend)
        .field("cantVend", &VendingMachine::cantVend)
        .field("inVendZone", &VendingMachine::inVendZone)
        .field("isPrem", &VendingMachine::isPrem)
        .field("lastVendTime", &VendingMachine::lastVendTime)
        .field("coolDown", &VendingMachine::coolDown)
        .field("cost", &VendingMachine::cost)
        .field("minutes", &VendingMachine::minutes)
        .field("seconds", &VendingMachine::seconds)
        .field("checkGunsList", &VendingMachine::checkGunsList)
        .op("AddGunsList", &VendingMachine::AddGunsList)
        .op("buttonClicked", &VendingMachine::buttonClicked);
}

// Start calls this virtually, so a derived machine registers in its own static and leaves this one
// alone. Among machines of the same class, the one started last wins.
void VendingMachine::registerInstance() {
    instance = this;
}

// Looked up afresh on each call, so no pointer into a replaced profile is kept. Null means there
// is no profile, and callers must check for it.
std::string* VendingMachine::profileTime() {
    CharTracker* profile = CharTracker::instance.get();
    return profile ? &profile->vendingTime1 : nullptr;
}

void VendingMachine::Start() {
    registerInstance();
    if (const std::string* stored = profileTime()) lastVendTime = *stored;
    // A machine that sold before the restart starts cooling; the first frame decides whether
    // the cooldown is over.
    canVend = lastVendTime.empty();
    SetActive(coolDown, false);
    SetActive(Message1, false);
    SetActive(Message2, false);
    checkGunsList = false;
    Invoke("AddGunsList", kFillDelay);
}

GunRarityLists VendingMachine::lists() const {
    return {common, uncommon, unique, legend};
}

void VendingMachine::AddGunsList() {
    if (fillGunLists(common, uncommon, unique, legend)) checkGunsList = true;
}

void VendingMachine::Update() {
    // checkGunsList stays false until a fill has succeeded, so this retry cannot run ahead of the
    // delayed first fill. After that, an empty legend list asks for a new fill on each frame.
    if (checkGunsList && legend.empty()) AddGunsList();
    cooldown();
}

void VendingMachine::cooldown() {
    currentTime = DateTime::utcNow();
    bool ready = lastVendTime.empty();
    if (!ready && !canVend) {
        // A text that names no time has run out.
        std::optional<DateTime> at = shop::settleTime(lastVendTime, currentTime);
        if (!at) {
            ready = true;
        } else {
            lastTimeClicked = *at;
            span = currentTime - lastTimeClicked;
            if (Text* label = coolDown.get()) {
                // 3.4 seconds after the sale, seconds() is 3 and the label reads "00:07". From 10
                // seconds until the cooldown ends at 10.2 it reads "00:00".
                label->text = twoDigits(-span.minutes()) + ":" + twoDigits(10 - span.seconds());
                label->gameObject()->SetActive(true);
            }
            // The date test can end the wait early: a sale at 23:59:58 UTC is over at midnight,
            // two seconds later.
            ready = span.totalMinutes() >= kCooldownMinutes ||
                    lastTimeClicked.dateText() < currentTime.dateText();
        }
    }
    if (!ready) return;
    // An open machine leaves here, so the reset below runs once per cooldown and not on every
    // frame.
    if (canVend && lastVendTime.empty()) return;
    SetActive(coolDown, false);
    canVend = true;
    lastVendTime.clear();
    if (std::string* stored = profileTime(); stored && !stored->empty()) {
        stored->clear();
        if (CharTracker* profile = CharTracker::instance.get()) profile->SavePlayer();
    }
}

void VendingMachine::buttonClicked() {
    LevelManager* session = LevelManager::instance.get();
    PlayerController* player = PlayerController::instance.get();
    if (!session || !player || !canVend) return;
    // The gun is chosen before anything is paid: with nothing to sell the sale is refused.
    if (lists().empty()) AddGunsList();
    GameObject* gun = drawGun(lists(), Random::Range(0, 100), isPrem);
    // A price of 50 refuses 49 gems and accepts exactly 50, leaving 0. A refusal keeps canVend
    // true, so the player can try again.
    if (!gun || session->currentGems < cost) {
        SetActive(Message2, true);
        SetActive(Message1, false);
        return;
    }
    session->currentGems -= cost;
    Hud::get().showGems(session->currentGems);
    const Vec3 p = player->transform().position();
    const Vec3 at{p.x + spawnOffsetX(), p.y, p.z};
    Instantiate(gun, at);
    if (PickupManager* pickups = PickupManager::instance.get())
        Instantiate(pickups->spawnEffect.get(), at);

    lastVendTime = shop::timeText(DateTime::utcNow());
    SetActive(Message1, false);
    SetActive(coolDown, true);
    // cooldown() counts only while canVend is false, so the time stamp alone would not start the
    // countdown.
    canVend = false;
    Hud::get().showInteract(false);
    if (CharTracker* profile = CharTracker::instance.get()) profile->SavePlayer();
    if (GoogleSaveManager* cloud = GoogleSaveManager::instance.get()) cloud->OpenSave(true);
}

void VendingMachine::OnTriggerEnter2D(Collider2D* other) {
    if (!other || !other->gameObject()->CompareTag("Player")) return;
    // An entry during the cooldown leaves inVendZone unset; the prompt comes with the next entry
    // once the machine is open.
    if (!canVend) {
        SetActive(coolDown, true);
        return;
    }
    Hud::get().showInteract(true);
    SetActive(Message1, true);
    inVendZone = true;
}

void VendingMachine::OnTriggerExit2D(Collider2D* other) {
    if (!other || !other->gameObject()->CompareTag("Player")) return;
    Hud::get().showInteract(false);
    SetActive(Message1, false);
    SetActive(Message2, false);
    inVendZone = false;
}

MD_REGISTER_COMPONENT(VendingMachine)

}  // namespace md
