// The camp's economy in the camp scene as shipped: the gem and advertisement machines, the
// grenade bench, crafting from the gun log and the gem merchant. Every purchase is checked for
// both halves: what it takes, and what it gives.
#include <string>

#include "engine/core/DateTime.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneLoader.h"
#include "engine/physics/Collider2D.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Text.h"
#include "player/PlayerController.h"
#include "progression/CharTracker.h"
#include "progression/CoinPickup.h"
#include "progression/GrenadeCraft.h"
#include "progression/GunPickup.h"
#include "progression/Merchant.h"
#include "progression/PickupManager.h"
#include "progression/Pickups.h"
#include "progression/SaveSystem.h"
#include "progression/ShopItem.h"
#include "progression/ShopItemTimer.h"
#include "progression/VendingMachine.h"
#include "progression/VendingMachine2.h"
#include "progression/VendingMachine3.h"
#include "run/LevelManager.h"
#include "support/GameTest.h"
#include "ui/PickupButton.h"
#include "ui/UIController.h"

namespace md {
namespace {

// Plays the camp through its trigger handlers and buttons under a pinned clock, then compares the
// live session, the number of live pickups and the profile read back from disk. camp() has to run
// first: it loads the scene and sets the session, profile and player pointers that the tests
// share. later() moves the clock and runs a frame, so that cooldowns and daily limits can be
// crossed without waiting. campWithProfile() goes through the save file to start a visit with a
// chosen stored time. Scene singletons are fetched again after each load, because a reload
// replaces them.
DateTime at(const char* text) {
    return *DateTime::parse(text);
}

// Counts objects, not components, so an object holding two of T counts once. Null slots, objects
// already marked for destruction and objects inactive in the hierarchy are left out, which makes
// the difference before and after a purchase the number of goods that really appeared.
template <class T>
int countLive() {
    int n = 0;
    for (GameObject* o : Engine::get().objects())
        if (o && !o->pendingDestroy() && o->activeInHierarchy() && o->GetComponent<T>()) ++n;
    return n;
}

// The three pointers are raw and belong to the loaded scene. They are null until camp() has run
// and are taken again by each later camp().
class CampShopTest : public test::GameTest {
  protected:
    void TearDown() override {
        // The clock override is static and outlives the fixture. Without this the next test in the
        // same process would start with this test's frozen time.
        DateTime::setNowForTests(std::nullopt);
        test::GameTest::TearDown();
    }
    // The camp, past its fade-in and the machines' first fill of their gun lists.
    void camp(DateTime now = at("2026-12-24 12:00:00")) {
        // The clock is pinned before the load, so that code run while the scene loads already
        // measures stored times against the test's time.
        setNow(now);
        std::string error;
        ASSERT_TRUE(Engine::get().loadSceneNow("0", &error)) << error;
        frames(150);
        session = LevelManager::instance.get();
        profile = CharTracker::instance.get();
        player = PlayerController::instance.get();
        ASSERT_TRUE(session && profile && player && UIController::instance);
    }
    // Keeps its own copy of the time as well as setting the override, because later() counts on
    // from that copy.
    void setNow(DateTime t) {
        now_ = t;
        DateTime::setNowForTests(t);
    }
    // Jumps the clock in one step, then runs a frame so that per-frame code notices. Steps add up:
    // from 12:00:00, later(3), later(7) and later(0.25) end at 12:00:10.25.
    void later(double seconds) {
        setNow(now_.addSeconds(seconds));
        frames(1);
    }
    // A profile as a first camp visit saves it, with one field changed, then the camp again.
    template <class Change>
    void campWithProfile(Change change, DateTime now) {
        // The first visit exists to produce a complete profile for change() to edit. Clearing the
        // session first keeps the previous case of a loop from leaking into this one.
        Engine::get().reset();
        SaveSystem::resetSession();
        camp(now);
        change(*profile);
        ASSERT_TRUE(SaveSystem::SaveProgress(*profile));
        SaveSystem::flush();
        // These resets must follow the flush: the edited profile is then on disk, and the second
        // camp starts from the file and not from what was left in memory.
        Engine::get().reset();
        SaveSystem::resetSession();
        camp(now);
    }
    // Tests pass this collider straight to OnTriggerEnter2D, which puts the player in a machine's
    // zone without moving it or waiting for physics.
    Collider2D* playerBody() const { return player->GetComponent<Collider2D>(); }
    // The profile as the save file has it.
    PlayerData saved() {
        // A save asked for by a purchase may still be pending, so it is pushed out before the file
        // is read.
        SaveSystem::flush();
        std::optional<PlayerData> data = SaveSystem::LoadPlayer();
        EXPECT_TRUE(data);
        // An empty profile after the recorded failure lets the test go on to its other checks
        // instead of reading an empty optional.
        return data ? *data : PlayerData{};
    }

    LevelManager* session = nullptr;
    CharTracker* profile = nullptr;
    PlayerController* player = nullptr;

  private:
    DateTime now_;
};

TEST_F(CampShopTest, AGemSaleTakesThePriceGivesAGunAndCoolsDown) {
    camp();
    VendingMachine* machine = VendingMachine::instance.get();
    ASSERT_TRUE(machine && machine->canVend);
    machine->OnTriggerEnter2D(playerBody());
    ASSERT_TRUE(machine->inVendZone);
    // The 5 gems on top tell a subtraction from a reset to zero.
    session->currentGems = machine->cost + 5;
    const int guns = countLive<GunPickup>();

    // Pressing the shared button, not calling the machine, also checks that entering the zone
    // connected the two.
    PickupButton::instance->Interact();
    EXPECT_EQ(session->currentGems, 5);
    EXPECT_EQ(countLive<GunPickup>(), guns + 1) << "the gems bought no gun";
    EXPECT_EQ(machine->lastVendTime, "2026-12-24T12:00:00Z");
    EXPECT_FALSE(machine->canVend);
    EXPECT_EQ(saved().gems, 5);
    EXPECT_EQ(saved().vendingTime1, "2026-12-24T12:00:00Z");

    // Cooling: a second press sells nothing; the label counts down from 00:10.
    PickupButton::instance->Interact();
    EXPECT_EQ(session->currentGems, 5);
    frames(1);
    EXPECT_EQ(machine->coolDown->text, "00:10");
    later(3);
    EXPECT_EQ(machine->coolDown->text, "00:07");
    // At 3 + 7 = 10 s the label already reads 00:00 while the machine is still closed. It opens
    // past 10.2 s, which the next step reaches at 10.25 s.
    later(7);
    EXPECT_EQ(machine->coolDown->text, "00:00");
    EXPECT_FALSE(machine->canVend) << "ready before 10.2 s";
    later(0.25);
    EXPECT_TRUE(machine->canVend);
    EXPECT_FALSE(machine->coolDown->gameObject()->activeSelf());
    // The end of the cooldown clears the stored time as well, so the next visit finds no old sale
    // to resume.
    EXPECT_EQ(saved().vendingTime1, "");
}

// The 6 s that pass here are fewer than the 10.2 s cooldown, so only the change of date can make
// the machine ready.
TEST_F(CampShopTest, AGemMachineIsReadyAgainWhenTheUtcDateChanges) {
    camp(at("2026-12-24 23:59:55"));
    VendingMachine3* machine = VendingMachine3::instance.get();
    ASSERT_TRUE(machine);
    machine->OnTriggerEnter2D(playerBody());
    session->currentGems = machine->cost;
    machine->buttonClicked();
    ASSERT_EQ(session->currentGems, 0);
    ASSERT_EQ(saved().vendingTime3, "2026-12-24T23:59:55Z");
    later(4);
    EXPECT_FALSE(machine->canVend);
    later(2);  // 00:00:01, 6 s after the sale
    EXPECT_TRUE(machine->canVend);
}

TEST_F(CampShopTest, TooFewGemsOrNoGunToSellTakesNothing) {
    camp();
    VendingMachine* machine = VendingMachine::instance.get();
    machine->OnTriggerEnter2D(playerBody());
    // One gem short is the nearest amount that must be refused.
    session->currentGems = machine->cost - 1;
    const int guns = countLive<GunPickup>();
    machine->buttonClicked();
    EXPECT_EQ(session->currentGems, machine->cost - 1);
    EXPECT_TRUE(machine->Message2->activeSelf());
    EXPECT_FALSE(machine->Message1->activeSelf());

    // Nothing to draw from (the lists not filled, and no templates to fill them from).
    machine->common.clear();
    machine->uncommon.clear();
    machine->unique.clear();
    machine->legend.clear();
    PickupManager::instance->gunPickups.clear();
    // Plenty of gems, so that the refusal can only come from the missing guns. The machine must
    // also stay ready, since a failed sale starts no cooldown.
    session->currentGems = 1000;
    machine->buttonClicked();
    EXPECT_EQ(session->currentGems, 1000);
    EXPECT_TRUE(machine->canVend);
    EXPECT_EQ(countLive<GunPickup>(), guns);
}

TEST_F(CampShopTest, AStoredSaleTimeResumesOrEndsTheCooldown) {
    struct Case {
        const char* stored;
        bool ready;  // on the first frames
    };
    // Against a clock of 12:00:00, a sale at 11:59:58 is 2 s old and still cooling, while one at
    // 11:00:00 is long over. The last two texts cannot be read as times and must leave the machine
    // ready, even though the day-first one would be only 2 s old if it were understood.
    for (const Case& c : {Case{"2026-12-24T11:59:58Z", false}, Case{"2026-12-24 11:59:58", false},
                          Case{"12/24/2026 11:59:58 AM", false}, Case{"2026-12-24T11:00:00Z", true},
                          // A clock set back: the sale counts as now, not hours ahead.
                          Case{"2027-06-01T00:00:00Z", false}, Case{"not a time", true},
                          Case{"24.12.2026 11:59:58", true}}) {
        SCOPED_TRACE(c.stored);
        campWithProfile([&](CharTracker& p) { p.vendingTime1 = c.stored; },
                        at("2026-12-24 12:00:00"));
        VendingMachine* machine = VendingMachine::instance.get();
        EXPECT_EQ(machine->canVend, c.ready);
        if (!c.ready) {
            // 11 s is more than the 10.2 s cooldown. It is enough for the sale dated months ahead
            // too, because that one is counted from now.
            later(11);
            EXPECT_TRUE(machine->canVend) << "longer than the cooldown";
        } else {
            EXPECT_EQ(saved().vendingTime1, "") << "the stale time stays in the profile";
        }
    }
}

TEST_F(CampShopTest, TheAdMachineGivesAHundredGunsADay) {
    // Set before the scene loads, because the machine takes its count from the settings at that
    // point. 99 leaves exactly one vend for the day.
    Settings::shared().setInt("adCount", 99);
    camp();
    VendingMachine2* machine = VendingMachine2::instance.get();
    UIController* ui = UIController::instance.get();
    ASSERT_TRUE(machine);
    EXPECT_EQ(machine->adCount, 99);
    EXPECT_TRUE(Settings::shared().hasKey("adCountGun"));
    machine->OnTriggerEnter2D(playerBody());
    PickupButton::instance->Interact();
    ASSERT_TRUE(ui->confirmAdWindow->activeSelf()) << "the 100th vend is offered";

    const int guns = countLive<GunPickup>();
    // The press above only opened the offer. The gun, the count and the sale time come with this
    // call.
    ui->adRewardGun();  // the advertisement's reward
    EXPECT_EQ(countLive<GunPickup>(), guns + 1);
    EXPECT_FALSE(ui->confirmAdWindow->activeSelf());
    EXPECT_EQ(machine->adCount, 100);
    EXPECT_EQ(Settings::shared().getInt("adCount"), 100);
    EXPECT_EQ(saved().vendingTime2, "2026-12-24T12:00:00Z");

    PickupButton::instance->Interact();
    EXPECT_FALSE(ui->confirmAdWindow->activeSelf());
    EXPECT_TRUE(machine->Message2->activeSelf());
    ui->adRewardGun();  // a reward arriving anyway gives nothing past the limit
    EXPECT_EQ(countLive<GunPickup>(), guns + 1);
    EXPECT_EQ(machine->adCount, 100);

    // 1439 minutes bring the clock to 11:59:00 the next day. Midnight has passed and the count
    // still stands, so this limit runs for a full day and, unlike the gem machine's cooldown,
    // ignores the date. The 61 s that follow make 86,401 s, one second past 24 hours.
    later(1439 * 60);
    EXPECT_EQ(machine->adCount, 100);
    later(61);
    EXPECT_EQ(machine->adCount, 0);
    EXPECT_EQ(Settings::shared().getInt("adCount"), 0);
    EXPECT_EQ(saved().vendingTime2, "");
}

TEST_F(CampShopTest, TheAdMachineSpendsNoVendWithoutAGun) {
    camp();
    VendingMachine2* machine = VendingMachine2::instance.get();
    UIController* ui = UIController::instance.get();
    machine->common.clear();
    machine->uncommon.clear();
    machine->unique.clear();
    machine->legend.clear();
    PickupManager::instance->gunPickups.clear();
    machine->OnTriggerEnter2D(playerBody());
    machine->buttonClicked();
    EXPECT_FALSE(ui->confirmAdWindow->activeSelf()) << "an advertisement for nothing";
    EXPECT_TRUE(machine->Message2->activeSelf());
    // Called although no offer was made: with no gun to hand out, the reward must use up neither a
    // vend nor the timer.
    ui->adRewardGun();
    EXPECT_EQ(machine->adCount, 0);
    EXPECT_EQ(machine->lastVendTime, "");
}

TEST_F(CampShopTest, TheBenchCraftsOneGrenadePerVisit) {
    camp();
    GrenadeCraft* bench = GrenadeCraft::instance.get();
    ASSERT_TRUE(bench);
    bench->OnTriggerEnter2D(playerBody());
    session->currentParts = bench->craftCost - 1;
    PickupButton::instance->Interact();
    EXPECT_EQ(session->currentParts, bench->craftCost - 1);
    EXPECT_TRUE(bench->Message2->activeSelf());

    // Enough parts for two grenades, so that the refusal of the second can only come from the
    // limit and not from the price.
    session->currentParts = bench->craftCost * 2;
    const int pickups = countLive<Pickups>();
    PickupButton::instance->Interact();
    EXPECT_EQ(session->currentParts, bench->craftCost);
    EXPECT_EQ(countLive<Pickups>(), pickups + 1);
    EXPECT_EQ(saved().parts, bench->craftCost);
    // Entering the trigger again does not renew the bench, and calling craftConfirm() directly
    // gets no further than the button would.
    bench->OnTriggerEnter2D(playerBody());
    bench->craftConfirm();
    EXPECT_EQ(session->currentParts, bench->craftCost) << "a second craft in one visit";
    EXPECT_EQ(countLive<Pickups>(), pickups + 1);
}

TEST_F(CampShopTest, TheBenchWithoutGrenadesTakesNoParts) {
    camp();
    GrenadeCraft* bench = GrenadeCraft::instance.get();
    bench->bombs.clear();
    session->currentParts = 100;
    bench->craftConfirm();
    EXPECT_EQ(session->currentParts, 100);
    // A craft that produced nothing must not use up the one craft of the visit.
    EXPECT_FALSE(bench->inactive);
}

TEST_F(CampShopTest, CraftingPaysOnlyForAGunThatAppears) {
    camp();
    UIController* ui = UIController::instance.get();
    // craftGun() only opens the confirmation with its price. Parts change hands in confirmCraft(),
    // which takes no arguments and works on the gun chosen here.
    ui->craftGun(40, "Rifle");
    EXPECT_TRUE(ui->confirmWindow3->activeSelf());
    EXPECT_NE(ui->partsInfo1->text.find("40"), std::string::npos);

    session->currentParts = 39;
    ui->confirmCraft();
    EXPECT_EQ(session->currentParts, 39);
    EXPECT_TRUE(ui->notEnoughWindow2->activeSelf());
    ui->closeWindow();

    session->currentParts = 100;
    // 100 parts would cover the price, so the name that matches no gun is the only reason left to
    // refuse.
    ui->craftGun(40, "No Such Gun");
    ui->confirmCraft();
    EXPECT_EQ(session->currentParts, 100);

    const int guns = countLive<GunPickup>();
    ui->craftGun(40, "Rifle");
    ui->confirmCraft();
    // 100 - 40 = 60, taken once even though two earlier confirmations were refused.
    EXPECT_EQ(session->currentParts, 60);
    EXPECT_EQ(countLive<GunPickup>(), guns + 1);
    EXPECT_EQ(saved().parts, 60);
    EXPECT_FALSE(ui->confirmWindow3->activeSelf());
    EXPECT_TRUE(player->canMove);
}

// The camp's gem merchant, with its two items.
class GemMerchantTest : public CampShopTest {
  protected:
    void SetUp() override {
        CampShopTest::SetUp();
        camp();
        merchant = Merchant::instance.get();
        ASSERT_TRUE(merchant && merchant->gemMerc);
        // The items are told apart by their components and not by their order in the list: the one
        // carrying a ShopItemTimer becomes timed, the other crate. Empty references and objects
        // without a ShopItem are passed over.
        for (const Ref<GameObject>& o : merchant->shopItems)
            if (ShopItem* item = o.get() ? o->GetComponent<ShopItem>() : nullptr)
                (item->GetComponent<ShopItemTimer>() ? timed : crate) = item;
        ASSERT_TRUE(timed && crate);
    }
    // Here the player receives the item's collider, the reverse of the machines, which receive the
    // player's. The press then opens the confirmation, and no gems move until the test confirms.
    void standAt(ShopItem* item) {
        player->OnTriggerEnter2D(item->GetComponent<Collider2D>());
        ASSERT_TRUE(item->isInZone);
        PickupButton::instance->Interact();
        ASSERT_TRUE(UIController::instance->confirmWindow4->activeSelf());
    }
    Merchant* merchant = nullptr;
    ShopItem* timed = nullptr;
    ShopItem* crate = nullptr;
};

TEST_F(GemMerchantTest, ASaleTakesTheGemsAndHandsOverTheItem) {
    UIController* ui = UIController::instance.get();
    // Exactly the price, so this also checks that a player may spend the last gem.
    session->currentGems = crate->Cost;
    standAt(crate);
    ui->buyGemItem();
    // Gives per-frame code one frame to act on the purchase before the results are read.
    frames(1);
    EXPECT_EQ(session->currentGems, 0);
    EXPECT_FALSE(crate->gameObject()->activeSelf());
    EXPECT_FALSE(ui->confirmWindow4->activeSelf());
    EXPECT_EQ(saved().gems, 0);
    EXPECT_TRUE(merchant->text2->activeSelf());
    bool goods = false;
    // A sale that only took gems and hid the item would pass the checks above, so the scene is
    // searched for the goods themselves.
    for (GameObject* o : Engine::get().objects())
        if (o && o->name == "Parts Crate" && o->GetComponent<CoinPickup>()) goods = true;
    EXPECT_TRUE(goods) << "paid for nothing";
}

TEST_F(GemMerchantTest, TooFewGemsShowTheRefusal) {
    UIController* ui = UIController::instance.get();
    session->currentGems = crate->Cost - 1;
    standAt(crate);
    ui->buyGemItem();
    frames(1);
    EXPECT_EQ(session->currentGems, crate->Cost - 1);
    EXPECT_TRUE(crate->gameObject()->activeSelf());
    EXPECT_TRUE(ui->notEnoughWindow->activeSelf());
    EXPECT_TRUE(merchant->text3->activeSelf());
    // A refused purchase must not stay pending on the player.
    EXPECT_FALSE(player->confirmBuy);
}

TEST_F(GemMerchantTest, AnAdvertisementGrantsTheItemForFreeAndTimesIt) {
    session->currentGems = 500;
    standAt(timed);
    UIController::instance->adRewardBuff();
    frames(1);
    EXPECT_EQ(session->currentGems, 500);
    EXPECT_FALSE(timed->gameObject()->activeSelf());
    EXPECT_EQ(saved().storeItemTime1, "2026-12-24T12:00:00Z");
    // The free item still counts as a sale for the merchant.
    EXPECT_EQ(merchant->buyCount, 1);
}

TEST_F(GemMerchantTest, TheSecondSaleChangesTheGreeting) {
    // Gems are not topped up between the two sales, so this has to cover both prices.
    session->currentGems = 1000;
    for (ShopItem* item : {crate, timed}) {
        standAt(item);
        UIController::instance->buyGemItem();
        frames(1);
    }
    EXPECT_EQ(merchant->buyCount, 2);
    // The greeting is chosen on entry, so the player has to leave and come back to see the new
    // one.
    merchant->OnTriggerExit2D(playerBody());
    merchant->OnTriggerEnter2D(playerBody());
    EXPECT_TRUE(merchant->text4->activeSelf());
    EXPECT_FALSE(merchant->text2->activeSelf());
}

// The timed item on the next visit: hidden for a day after its purchase, then back, unless the
// day ends while the player stands close.
TEST_F(CampShopTest, TheTimedItemReturnsADayAfterItsPurchase) {
    struct Case {
        double hoursLater;
        bool near;
        bool shown;
    };
    // The first case stays inside the day, the second passes it with the player away, and the
    // third passes it with the player beside the item, which then stays hidden.
    for (const Case& c :
         {Case{23.9, false, false}, Case{24.1, false, true}, Case{24.1, true, false}}) {
        SCOPED_TRACE(testing::Message() << c.hoursLater << " h, near " << c.near);
        auto bought = [](CharTracker& p) { p.storeItemTime1 = "2026-12-24T12:00:00Z"; };
        const DateTime purchase = at("2026-12-24 12:00:00");
        // The visit starts a minute before the day ends, with the player beside the item or
        // away at the vending machines.
        campWithProfile(bought, purchase.addSeconds(24 * 3600 - 60));
        ASSERT_FALSE(ShopItemTimer::instance->itemObject->activeSelf());
        // Placed after the load but before the clock crosses the day's end, because the distance
        // matters at that moment.
        player->transform().setPosition(c.near ? ShopItemTimer::instance->transform().position()
                                               : VendingMachine::instance->transform().position());
        // The visit began 86,340 s after the purchase. For 24.1 h this moves the clock on by
        // 86,760 - 86,340 = 420 s; for 23.9 h the result is -300 s, so the clock steps back and
        // stays inside the day.
        later(c.hoursLater * 3600 - (24 * 3600 - 60));
        ShopItemTimer* timer = ShopItemTimer::instance.get();
        ASSERT_TRUE(timer);
        EXPECT_EQ(timer->itemObject->activeSelf(), c.shown);
        // The stored time is cleared once the day is over, even in the near case where the item
        // stays hidden.
        EXPECT_EQ(saved().storeItemTime1, c.hoursLater >= 24 ? "" : "2026-12-24T12:00:00Z");
    }
}

}  // namespace
}  // namespace md
