/*
 * Sells the shop items around a merchant for coins or gems and switches the speech bubbles to
 * match. Start gathers the items by tag, and Update looks for those the player stands at and
 * passes them to coinSale or gemSale, as gemMerc says. Requests arrive as flags on the player
 * (buyItem, confirmBuy, confirmAdBuy), which the sale clears when it handles them. Both kinds of
 * gem sale end in grant, which marks the item sold; the trigger handlers show the greeting and
 * clear the bubbles away.
 */
#include "progression/Merchant.h"

#include "engine/core/DateTime.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "player/PlayerController.h"
#include "progression/CharTracker.h"
#include "progression/ShopClock.h"
#include "progression/ShopItem.h"
#include "progression/ShopItemTimer.h"
#include "run/LevelManager.h"
#include "ui/Hud.h"
#include "weapons/Gun.h"

namespace md {

Ref<Merchant> Merchant::instance;

namespace {

bool isRaccoon() {
    PlayerController* p = PlayerController::instance.get();
    return p && p->isRaccoon;
}

}  // namespace

void Merchant::describe(ClassBuilder<Merchant>& b) {
    b.field("text1", &Merchant::text1)
        .field("text2", &Merchant::text2)
        .field("text3", &Merchant::text3)
        .field("text4", &Merchant::text4)
        .field("text5", &Merchant::text5)
        .field("text6", &Merchant::text6)
        .field("merchant1", &Merchant::merchant1)
        .field("merchant2", &Merchant::merchant2)
        .field("shopItems", &Merchant::shopItems)
        .field("buyCount", &Merchant::buyCount)
        .field("randomText", &Merchant::randomText)
        .field("secretMerc", &Merchant::secretMerc)
        .field("gemMerc", &Merchant::gemMerc);
}

bool Merchant::raccoonLook() const {
    return isRaccoon() && !secretMerc;
}

void Merchant::Start() {
    instance = this;
    shopItems.clear();
    // The list is built once, so an item that appears in the scene later is not sold by this
    // merchant.
    for (GameObject* o : Engine::get().objects())
        if (o && !o->pendingDestroy() && o->CompareTag("Shop Item")) shopItems.emplace_back(o);
    if (!secretMerc) {
        SetActive(merchant2, isRaccoon());
        SetActive(merchant1, !isRaccoon());
    }
}

void Merchant::Update() {
    PlayerController* p = PlayerController::instance.get();
    if (!p) return;
    for (const Ref<GameObject>& ref : shopItems) {
        GameObject* o = ref.get();
        ShopItem* item = o && o->activeInHierarchy() ? o->GetComponent<ShopItem>() : nullptr;
        // An item takes part while it is active and the player is in its zone. Where two zones
        // overlap, the earlier item in the list gets the request, as the sale clears the flag
        // before the loop reaches the other.
        if (!item || !item->isInZone) continue;
        if (gemMerc)
            gemSale(*item);
        else
            coinSale(*item);
    }
}

// Uses the player without a null test: Update has already made sure there is one.
void Merchant::coinSale(ShopItem& item) {
    PlayerController* p = PlayerController::instance.get();
    LevelManager* session = LevelManager::instance.get();
    if (!p->buyItem || !session) return;
    const bool raccoon = raccoonLook();
    const Ref<GameObject>& g1 = raccoon ? text4 : text1;
    const Ref<GameObject>& g2 = raccoon ? text5 : text2;
    const Ref<GameObject>& g3 = raccoon ? text6 : text3;
    // Cleared before the price is looked at, so a refused press shows the refusal once and is not
    // tried again on the next update.
    p->buyItem = false;
    // Exact money is enough: a cost of 30 with 30 coins sells and leaves 0, while 29 coins lead to
    // the refusal.
    if (session->currentCoins >= item.Cost) {
        session->currentCoins -= item.Cost;
        session->GetBuys();
        item.Sold();
        SetActive(g1, false);
        SetActive(g2, true);
        SetActive(g3, false);
        Hud::get().showCoins(session->currentCoins);
    } else {
        SetActive(g1, false);
        SetActive(g2, false);
        SetActive(g3, true);
    }
}

void Merchant::gemSale(ShopItem& item) {
    PlayerController* p = PlayerController::instance.get();
    LevelManager* session = LevelManager::instance.get();
    if (!session) return;
    // The advertisement pays for the item, so no gems are compared or taken. It goes first and
    // returns, which leaves a confirmBuy raised at the same time for a later pass.
    if (p->confirmAdBuy) {
        p->confirmAdBuy = false;
        grant(item);
        if (CharTracker* profile = CharTracker::instance.get()) profile->SavePlayer();
        return;
    }
    if (!p->confirmBuy) return;
    p->confirmBuy = false;
    if (session->currentGems >= item.Cost) {
        session->currentGems -= item.Cost;
        grant(item);
        Hud::get().showGems(session->currentGems);
        // Saved after the gems are taken and the item is granted, so the profile is not written
        // halfway through the sale.
        if (CharTracker* profile = CharTracker::instance.get()) profile->SavePlayer();
        Hud::get().closeShopWindow();
        return;
    }
    if (isRaccoon()) {
        SetActive(text3, true);
        SetActive(text5, false);
        SetActive(text6, false);
    } else {
        SetActive(text1, false);
        SetActive(text2, false);
        SetActive(text3, true);
    }
    Hud::get().showNotEnoughGems();
}

// Takes no payment itself; gemSale has to settle that first. The time stamp is in UTC and is
// written just for items that carry a ShopItemTimer. The thanks is text6 for the Raccoon and text2
// for the others.
void Merchant::grant(ShopItem& item) {
    ++buyCount;
    if (ShopItemTimer* timer = item.GetComponent<ShopItemTimer>()) {
        timer->lastBuyTime = shop::timeText(DateTime::utcNow());
        timer->isBought = true;
    }
    item.Sold();
    if (isRaccoon()) {
        SetActive(text3, false);
        SetActive(text5, false);
        SetActive(text6, true);
    } else {
        SetActive(text1, false);
        SetActive(text2, true);
        SetActive(text3, false);
    }
}

// Acts on the gun in hand at the moment of the call, and just when it is a rifle. Its box is off
// while the player is at the merchant and comes back on leaving.
void Merchant::setRifleBox(bool enabled) {
    PlayerController* p = PlayerController::instance.get();
    Gun* hand = p ? p->gunInHand() : nullptr;
    if (!hand || !hand->isRifle) return;
    if (BoxCollider2D* box = hand->GetComponent<BoxCollider2D>()) box->setEnabled(enabled);
}

void Merchant::OnTriggerEnter2D(Collider2D* other) {
    if (!other || !other->gameObject()->CompareTag("Player")) return;
    setRifleBox(false);
    if (raccoonLook()) {
        SetActive(text4, true);
    } else if (gemMerc && buyCount == 2) {
        SetActive(text4, true);
        SetActive(text3, false);
        SetActive(text6, false);
        SetActive(text2, false);
    } else if (!isRaccoon()) {
        SetActive(text1, true);
        SetActive(text2, false);
    } else {
        SetActive(text5, true);
        SetActive(text6, false);
    }
}

void Merchant::OnTriggerExit2D(Collider2D* other) {
    if (!other || !other->gameObject()->CompareTag("Player")) return;
    const bool raccoon = raccoonLook();
    if (!raccoon) {
        SetActive(text1, false);
        SetActive(text2, false);
        SetActive(text3, false);
    }
    // The gem merchant can show bubbles from both sets, such as text4 after two sales, so for
    // characters without the Raccoon's look both blocks run.
    if (raccoon || gemMerc) {
        SetActive(text4, false);
        SetActive(text5, false);
        SetActive(text6, false);
    }
    setRifleBox(true);
}

MD_REGISTER_COMPONENT(Merchant)

}  // namespace md
