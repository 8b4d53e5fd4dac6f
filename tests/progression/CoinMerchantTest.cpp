// The coin merchant at a level's shop spot: a purchase at exactly the price, a refusal, and the
// purchases counted for the run.
#include "engine/core/Engine.h"
#include "engine/core/SceneLoader.h"
#include "engine/physics/Collider2D.h"
#include "player/PlayerController.h"
#include "progression/Merchant.h"
#include "progression/Pickups.h"
#include "progression/ShopItem.h"
#include "run/LevelManager.h"
#include "support/GameTest.h"
#include "ui/BuyButton.h"
#include "ui/PickupButton.h"

namespace md {
namespace {

// These tests buy from the merchant that level "1" itself sets up. The player's trigger handler is
// called with an item's collider, a button then asks for the purchase, and the next frame settles
// it in coins, purchase count, goods and the merchant's speech bubbles. The fixture's pointers
// belong to the level loaded in SetUp, so the test that loads other scenes has to fetch its own
// merchant and player.
class CoinMerchantTest : public test::GameTest {
  protected:
    void SetUp() override {
        test::GameTest::SetUp();
        std::string error;
        ASSERT_TRUE(Engine::get().loadSceneNow("1", &error)) << error;
        // The merchant is looked up only after the level has run for 90 frames, which gives it
        // time to be set in place.
        frames(90);
        merchant = Merchant::instance.get();
        ASSERT_TRUE(merchant && !merchant->gemMerc) << "no merchant at the level's shop spot";
        // Empty entries and objects without a ShopItem are passed over, so the count below is of
        // real items. The tests index into this list.
        for (const Ref<GameObject>& o : merchant->shopItems)
            if (ShopItem* i = o.get() ? o->GetComponent<ShopItem>() : nullptr) items.push_back(i);
        ASSERT_EQ(items.size(), 3u);
        player = PlayerController::instance.get();
        session = LevelManager::instance.get();
    }
    // Goods about to be destroyed are left out. The number may include goods that lay in the level
    // before, so it is useful only as a difference across a purchase.
    int liveGoods() const {
        int n = 0;
        for (GameObject* o : Engine::get().objects())
            if (o && !o->pendingDestroy() && o->GetComponent<Pickups>()) ++n;
        return n;
    }
    Merchant* merchant = nullptr;
    std::vector<ShopItem*> items;
    PlayerController* player = nullptr;
    LevelManager* session = nullptr;
};

TEST_F(CoinMerchantTest, ExactlyThePriceBuysTheItem) {
    ShopItem* item = items[0];
    // With coins equal to the cost the purchase must go through and leave 0. A comparison that
    // asked for more than the cost would fail here.
    session->currentCoins = item->Cost;
    const int buys = session->currentBuys;
    const int goods = liveGoods();
    merchant->OnTriggerEnter2D(player->GetComponent<Collider2D>());
    EXPECT_TRUE(merchant->text1->activeSelf());
    // Touching the item has to come before the button, since the button is not told which item is
    // meant.
    player->OnTriggerEnter2D(item->GetComponent<Collider2D>());
    PickupButton::instance->Interact();
    frames(1);
    EXPECT_EQ(session->currentCoins, 0);
    EXPECT_EQ(session->currentBuys, buys + 1);
    EXPECT_FALSE(item->gameObject()->activeSelf());
    EXPECT_EQ(liveGoods(), goods + 1) << "coins taken for nothing";
    EXPECT_TRUE(merchant->text2->activeSelf());
    EXPECT_FALSE(player->buyItem);
}

TEST_F(CoinMerchantTest, TooFewCoinsBuyNothing) {
    ShopItem* item = items[1];
    // One coin short is the nearest refusal to the exact price tested above.
    session->currentCoins = item->Cost - 1;
    player->OnTriggerEnter2D(item->GetComponent<Collider2D>());
    GameObject* button = Engine::get().createObject("Buy");
    // This purchase goes through the other button, which is created here instead of being taken
    // from the scene.
    button->AddComponent<BuyButton>()->Buy();
    frames(1);
    EXPECT_EQ(session->currentCoins, item->Cost - 1);
    EXPECT_TRUE(item->gameObject()->activeSelf());
    EXPECT_TRUE(merchant->text3->activeSelf());
    EXPECT_FALSE(player->buyItem);
}

}  // namespace
}  // namespace md

namespace md {
namespace {

// The Raccoon meets the other look and its own bubbles, except at the secret merchant.
TEST_F(CoinMerchantTest, TheRaccoonMeetsTheOtherMerchantUnlessItIsTheSecretOne) {
    struct Case {
        const char* scene;
        bool raccoon;
        bool secondLook;
        const char* greeting;
    };
    for (const Case& c : {Case{"1", false, false, "text1"}, Case{"1", true, true, "text4"},
                          Case{"3", true, false, "text5"}, Case{"3", false, false, "text1"}}) {
        SCOPED_TRACE(testing::Message() << c.scene << (c.raccoon ? " Raccoon" : " Bunny"));
        Engine::get().reset();
        std::string error;
        ASSERT_TRUE(Engine::get().loadSceneNow(c.scene, &error)) << error;
        frames(2);
        player = PlayerController::instance.get();
        ASSERT_TRUE(player);
        Merchant* m = Merchant::instance.get();
        ASSERT_TRUE(m);
        // The hero object stays the same and just its flags are switched, so no hero change is
        // needed to play the Raccoon.
        player->isBunny = !c.raccoon;
        player->isRaccoon = c.raccoon;
        // Start is called again by hand so that the look is chosen from the flags just set.
        m->Start();
        EXPECT_EQ(m->merchant2->activeSelf(), c.secondLook);
        // Together with the check above, exactly one of the two looks may be active.
        EXPECT_NE(m->merchant1->activeSelf(), c.secondLook);
        m->OnTriggerEnter2D(player->GetComponent<Collider2D>());
        const Ref<GameObject>* texts[] = {&m->text1, &m->text2, &m->text3,
                                          &m->text4, &m->text5, &m->text6};
        // The names of the visible bubbles are joined, so a second one left open would read
        // "text1text4" and fail, as would none at all.
        std::string shown;
        for (int i = 0; i < 6; ++i)
            if ((*texts[i])->activeSelf()) shown += "text" + std::to_string(i + 1);
        EXPECT_EQ(shown, c.greeting);
    }
}

}  // namespace
}  // namespace md
