// Walking over the game's pickup templates with the real avatar: currency drops, hearts,
// ammunition boxes and guns, through the physics contacts of the running engine.
#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneLoader.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/ui/RectTransform.h"
#include "player/PlayerController.h"
#include "player/PlayerHealth.h"
#include "progression/ArtifactManager.h"
#include "progression/ArtifactPickup.h"
#include "progression/CharTracker.h"
#include "progression/CoinPickup.h"
#include "progression/GunPickup.h"
#include "progression/PickupManager.h"
#include "progression/Pickups.h"
#include "run/LevelManager.h"
#include "support/GameTest.h"
#include "ui/PickupButton.h"
#include "ui/UIController.h"
#include "weapons/Gun.h"
#include "world/DestructibleTile.h"
#include "world/LevelExit.h"

namespace md {
namespace {

// The fixture builds a small running world: the HUD, a level manager, a pickup manager and the
// avatar with its profile. Tests place a template with spawn, let frames pass until it can be
// collected, move the player with stepTo and then read the session, the player or the HUD.
// Currency drops, hearts and ammunition are taken by touch alone. Guns also need interact, because
// touching one just opens a zone in which the button acts.
class PickupsTest : public test::GameTest {
  protected:
    // The singletons asserted at the end are what the helpers dereference without checking, so a
    // broken template stops a test here and not in the middle of its own steps.
    void SetUp() override {
        test::GameTest::SetUp();
        Instantiate(Resources::Load("prefabs/UI/HUD"));
        session = Engine::get().createObject("Level Manager")->AddComponent<LevelManager>();
        Engine::get().createObject("Pickup Manager")->AddComponent<PickupManager>();
        player = Instantiate(Resources::Load("prefabs/Player/Bunny"), Vec3{0, 0, 0});
        // The profile hangs under the player's transform, so the tracker and the artifact flags it
        // carries travel with the avatar, also through a scene load.
        Instantiate(Resources::Load("prefabs/Profile"), &player->transform());
        frames(2);
        ASSERT_TRUE(PlayerController::instance);
        ASSERT_TRUE(PickupManager::instance);
        ASSERT_TRUE(CharTracker::instance);
    }

    // A missing template is reported with EXPECT_NE because the ASSERT macros return without a
    // value and so cannot be used in a function that returns a pointer.
    GameObject* spawn(const std::string& path, Vec3 at) {
        GameObject* t = Resources::Load(path);
        EXPECT_NE(t, nullptr) << path;
        return Instantiate(t, at);
    }
    // The player steps onto a spot (the body follows at the next physics step).
    void stepTo(Vec3 at, int settle = 3) {
        // This is a teleport: nothing between the old and the new place is touched. The frames
        // that follow give physics time to move the body, report the contact and let the pickup
        // react.
        player->transform().setPosition(at);
        frames(settle);
    }
    // An object counts as gone from the moment its destruction is requested, even while the
    // reference still resolves. Tests therefore hold drops as Ref and not as raw pointers, which
    // could not tell them that the object has gone.
    static bool alive(const Ref<GameObject>& o) { return o && !o->pendingDestroy(); }
    PlayerController* p() const { return PlayerController::instance.get(); }
    std::string label(const Ref<Text>& t) const { return t ? t->text : "<none>"; }
    UIController* ui() const { return UIController::instance.get(); }
    // The press goes through the same button component the HUD uses, and two frames pass so that
    // the request is carried out before the test looks. A failed assertion leaves this helper but
    // not the calling test.
    void interact() {
        ASSERT_TRUE(PickupButton::instance) << "the HUD's interact button is the dispatcher";
        PickupButton::instance->Interact();
        frames(2);
    }
    // Names come in slot order, so comparing the whole vector checks which guns are held and where
    // each one sits. An empty reference shows up as "<gone>" instead of crashing the comparison.
    std::vector<std::string> held() const {
        std::vector<std::string> names;
        for (const Ref<Gun>& g : p()->availableGuns) names.push_back(g ? g->weaponName : "<gone>");
        return names;
    }

    LevelManager* session = nullptr;
    GameObject* player = nullptr;
};

TEST_F(PickupsTest, EachCurrencyDropPaysIntoTheSessionWhenWalkedOver) {
    struct Case {
        const char* name;
        // Pointers to members let one loop body check four different balances and their labels;
        // session->*(c.balance) reads the balance the row names.
        int LevelManager::*balance;
        Ref<Text> UIController::*hudLabel;  // nullptr: the drop writes no label
    };
    const Case cases[] = {
        {"Coin", &LevelManager::currentCoins, &UIController::coins},
        {"Gem", &LevelManager::currentGems, &UIController::gems},
        {"Parts", &LevelManager::currentParts, &UIController::parts},
        {"Key", &LevelManager::currentKeys, nullptr},
    };
    // Each drop gets its own place, at x = 8, 11, 14 and 17, so one that was wrongly left behind
    // cannot be counted for the next row.
    float x = 8;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Far off screen, so the magnet leaves it where it fell.
        Ref<GameObject> drop(spawn(std::string("prefabs/Items/Pickups/") + c.name, {x, 30, 0}));
        frames(30);  // the pickup delay runs out
        ASSERT_TRUE(alive(drop));
        // The balance is read after the wait and just before the step, so the expected gain of one
        // can come from this drop alone.
        const int before = session->*(c.balance);
        stepTo({x, 30, 0});
        EXPECT_FALSE(alive(drop));
        EXPECT_EQ(session->*(c.balance), before + 1);
        if (c.hudLabel) {
            EXPECT_EQ(label(ui()->*(c.hudLabel)), "x" + std::to_string(before + 1));
        }
        // Back to the origin before the next drop is made, so that it waits out its delay with
        // nobody near it.
        stepTo({0, 0, 0});
        x += 3;
    }
}

// The drop is created under the player, so the contact begins while the drop still refuses to be
// taken. Reacting just to the start of a contact would lose it for good; it has to be looked at
// again once the delay is over. The test brackets that moment between frame 6 and frame 26.
TEST_F(PickupsTest, ADropLandingOnThePlayerIsTakenOnlyOnceItsDelayIsOver) {
    Ref<GameObject> parts(spawn("prefabs/Items/Pickups/Parts", {0, 0, 0}));
    frames(6);
    EXPECT_TRUE(alive(parts)) << "still waiting to be collected";
    EXPECT_EQ(session->currentParts, 0);
    frames(20);
    EXPECT_FALSE(alive(parts)) << "the player never left it, and it is taken all the same";
    EXPECT_EQ(session->currentParts, 1);
}

// The player's second collider reaches a drop in the same step as the first: two contacts, one
// pickup. Once for a coin (the run's count) and once for a heart (the health it gives).
TEST_F(PickupsTest, TwoOfThePlayersCollidersTouchingADropInOneStepTakeItOnce) {
    // The extra circle overlaps the template's own collider but is shifted by 0.2, so a single
    // teleport brings both onto the drop.
    CircleCollider2D* second = player->AddComponent<CircleCollider2D>();
    second->setRadius(0.4f);
    second->setOffset({0.2f, 0});
    frames(1);
    PlayerHealth* health = PlayerHealth::instance.get();
    ASSERT_TRUE(health);
    // Health starts at 2 of 6, so there is room for a second heal. At 5 of 6 the maximum could
    // hide a heart that was counted twice.
    health->maxHealth = 6;
    health->currentHealth = 2;
    struct Case {
        const char* name;
        // The lambdas read the live value at each call, so the same row serves for the count
        // before and after the step.
        std::function<int()> count;
    } cases[] = {
        {"Coin", [&] { return session->currentCoins; }},
        {"Heart", [&] { return health->currentHealth; }},
    };
    float x = 8;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<GameObject> drop(spawn(std::string("prefabs/Items/Pickups/") + c.name, {x, 30, 0}));
        frames(30);  // the pickup delay runs out
        ASSERT_TRUE(alive(drop));
        const int before = c.count();
        stepTo({x, 30, 0});
        EXPECT_EQ(c.count(), before + 1) << "taken once per collider";
        stepTo({0, 0, 0});
        x += 3;
    }
}

// The player stands still at the origin, so any movement is the drops' own. The coin at 1.8 units
// is within the pull and the one at 5.5 is not. The parts lie just as near as the first coin but
// above the player, which shows that the kind decides and not the distance.
TEST_F(PickupsTest, CoinsAndGemsOnScreenSlideToANearbyPlayerButPartsStay) {
    Ref<GameObject> coin(spawn("prefabs/Items/Pickups/Coin", {1.8f, 0, 0}));
    Ref<GameObject> far(spawn("prefabs/Items/Pickups/Coin", {5.5f, 0, 0}));
    Ref<GameObject> parts(spawn("prefabs/Items/Pickups/Parts", {0, 1.8f, 0}));
    // Long enough for the pickup delay, the slide and the collection together.
    frames(90);
    EXPECT_FALSE(alive(coin)) << "pulled in and collected";
    EXPECT_EQ(session->currentCoins, 1);
    ASSERT_TRUE(alive(far));
    EXPECT_NEAR(far->transform().position().x, 5.5f, 0.01f) << "out of range: it stays put";
    ASSERT_TRUE(alive(parts));
    EXPECT_NEAR(parts->transform().position().y, 1.8f, 0.01f);
}

TEST_F(PickupsTest, PartsBonusRoundsHalfAgainToEven) {
    // Halves go to the even neighbour: 1 gives 1.5 and becomes 2, 3 gives 4.5 and becomes 4, 5
    // gives 7.5 and becomes 8. Rounding halves up would turn the 3 into 5, so that row tells the
    // two rules apart.
    const int table[][2] = {{1, 2}, {2, 3}, {3, 4}, {5, 8}, {0, 0}};
    for (const auto& row : table) {
        EXPECT_EQ(CoinPickup::partsFor(row[0], true), row[1]) << row[0];
        EXPECT_EQ(CoinPickup::partsFor(row[0], false), row[0]);
    }
    p()->partsBuff = true;
    GameObject* drop = spawn("prefabs/Items/Pickups/Parts", {0, 30, 0});
    // The value is set before the delay runs out, so it is in place when the drop is taken. Three
    // with the bonus is again the 4.5 case, now through the real contact and up to the label.
    drop->GetComponent<CoinPickup>()->partsValue = 3;
    frames(30);
    stepTo({0, 30, 0});
    EXPECT_EQ(session->currentParts, 4);
    EXPECT_EQ(label(ui()->parts), "x4");
}

// No save is requested here, so the gem can be in the new profile only if collecting it was enough
// to store it.
TEST_F(PickupsTest, GemsAreSavedAndAReloadedProfileStillHasThem) {
    spawn("prefabs/Items/Pickups/Gem", {0, 30, 0});
    frames(30);
    stepTo({0, 30, 0});
    ASSERT_EQ(session->currentGems, 1);

    // From here on the test uses nothing that SetUp made. The fresh profile has to get its gem
    // count from what was stored, not from an object that lived on.
    Engine::get().reset();
    GameObject* profile = Instantiate(Resources::Load("prefabs/Profile"));
    frames(1);
    EXPECT_EQ(profile->GetComponent<CharTracker>()->currentGems, 1);
}

TEST_F(PickupsTest, AHeartHealsAndGoesTwoSecondsLater) {
    PlayerHealth* health = PlayerHealth::instance.get();
    ASSERT_NE(health, nullptr);
    // Two below the maximum, so the heal of one is not cut off by the limit and the result differs
    // from both the old value and a full bar.
    health->currentHealth = health->maxHealth - 2;
    Ref<GameObject> heart(spawn("prefabs/Items/Pickups/Heart", {0, 30, 0}));
    frames(10);
    stepTo({0, 30, 0});
    EXPECT_EQ(health->currentHealth, health->maxHealth - 1);
    ASSERT_TRUE(alive(heart));
    // The object has to outlive its pickup for a while, so it is made invisible and untouchable
    // instead. With the collider still on, the player standing there could take it again.
    EXPECT_FALSE(heart->transform().Find("Body")->gameObject()->activeSelf()) << "hidden at once";
    EXPECT_FALSE(heart->GetComponent<BoxCollider2D>()->enabled());
    // At 60 frames a second, 125 frames are a little more than two seconds.
    frames(125);
    EXPECT_FALSE(alive(heart));
}

// Four grenades become six, while five stay five: the box adds two up to the threshold and nothing
// above it. The two rows sit on either side of that edge.
TEST_F(PickupsTest, AnAmmoBoxFillsTheGunsAndTopsGrenadesUpOnlyFromFourOrFewer) {
    struct Case {
        int grenades, expected;
    };
    float x = 0;
    for (Case c : {Case{4, 6}, Case{5, 5}}) {
        SCOPED_TRACE(c.grenades);
        p()->bomb1 = c.grenades;
        // All five entries start at 10, so the 160 expected below shows a change in each entry
        // that is checked.
        p()->Ammo.assign(5, 10);
        Ref<GameObject> box(spawn("prefabs/Items/Pickups/Ammo Box", {x, 30, 0}));
        frames(10);
        stepTo({x, 30, 0});
        EXPECT_FALSE(alive(box)) << "an ammunition box goes at once";
        EXPECT_EQ(p()->bomb1, c.expected);
        EXPECT_EQ(label(ui()->bomb1), "x" + std::to_string(c.expected));
        // One entry near the front and the last one are checked. The player holds just the
        // starting pistol here, so entries without a gun are filled too.
        EXPECT_EQ(p()->Ammo[1], 160);
        EXPECT_EQ(p()->Ammo[4], 160);
        stepTo({0, 0, 0});
        x += 3;
    }
}

// Follows one gun through its whole path: lying with its prompt hidden, offered when the player
// steps on it, then taken by the button into the next slot and into the player's hand. The second
// half shows that a gun already held is not offered again.
TEST_F(PickupsTest, ATakenGunGoesIntoAFreeSlotWith500RoundsAndIsRecordedAsFound) {
    Ref<GameObject> smg(spawn("prefabs/Items/Weapon Pickups/SMG", {4, 0, 0}));
    frames(10);
    EXPECT_FALSE(smg->transform().Find("Prompt")->gameObject()->activeSelf());
    stepTo({4, 0, 0});
    // Touching the gun alone takes nothing; it opens the zone, shows the prompt and brings up the
    // interact button.
    EXPECT_TRUE(PickupManager::instance->inGunZone);
    EXPECT_TRUE(smg->transform().Find("Prompt")->gameObject()->activeSelf());
    EXPECT_TRUE(ui()->interactButton->gameObject()->activeSelf());

    interact();
    EXPECT_FALSE(alive(smg));
    EXPECT_EQ(held(), (std::vector<std::string>{"Pistol", "SMG"}));
    // Index 1 is the slot after the pistol. The new gun is drawn at once, so the pistol's object
    // has to be inactive, or both would show on the arm.
    EXPECT_EQ(p()->currentGun, 1);
    EXPECT_EQ(p()->gunInHand(), p()->availableGuns[1].get());
    EXPECT_TRUE(p()->availableGuns[1]->gameObject()->activeInHierarchy());
    EXPECT_FALSE(p()->availableGuns[0]->gameObject()->activeInHierarchy());
    EXPECT_TRUE(p()->availableGuns[1]->transform().parent() == &p()->gunArm->transform());
    // Ammo is indexed by slot, while unlockedGuns is indexed by the gun's code. Both happen to be
    // 1 for an SMG taken as the second gun, so the equal numbers here do not mean a shared index.
    EXPECT_EQ(p()->Ammo[1], 500);
    EXPECT_EQ((*CharTracker::instance->unlockedGuns)[1], 1) << "the SMG's code is found";
    EXPECT_FALSE(PickupManager::instance->inGunZone) << "the zone went with the pickup";
    EXPECT_FALSE(PickupManager::instance->pickItemUp);
    EXPECT_FALSE(ui()->interactButton->gameObject()->activeSelf());

    // A second SMG cannot be touched while one is held: no zone, and the button asks for nothing.
    stepTo({0, 0, 0});
    Ref<GameObject> second(spawn("prefabs/Items/Weapon Pickups/SMG", {4, 0, 0}));
    frames(10);
    // The refusal is made by switching the collider off, so no contact arises and the zone, the
    // prompt and the button stay as they were.
    EXPECT_FALSE(second->GetComponent<CircleCollider2D>()->enabled());
    stepTo({4, 0, 0});
    EXPECT_FALSE(PickupManager::instance->inGunZone);
    interact();
    EXPECT_TRUE(alive(second));
    EXPECT_EQ(held().size(), 2u);
}

// The first gun of the loop takes slot 1 and the second slot 2, which leaves the rifle in hand and
// no slot free. Taking a shotgun then has to exchange guns instead of adding one, and the rounds
// have to go along with the gun that leaves.
TEST_F(PickupsTest, WithEverySlotFullTheGunInHandIsSwappedAndKeepsItsAmmunition) {
    for (const char* gun : {"SMG", "Rifle"}) {
        Ref<GameObject> g(spawn(std::string("prefabs/Items/Weapon Pickups/") + gun, {4, 0, 0}));
        frames(10);
        stepTo({4, 0, 0});
        interact();
        ASSERT_FALSE(alive(g)) << gun;
        // Both guns are placed at the same spot, so the player has to leave it before the next one
        // appears.
        stepTo({0, 0, 0});
    }
    ASSERT_EQ(held(), (std::vector<std::string>{"Pistol", "SMG", "Rifle"}));
    // This is the number of slots, not of guns carried: the gun strap raises it by one without
    // giving a gun.
    ASSERT_EQ(p()->gunsHeld, 3);
    p()->Ammo[2] = 123;  // the rifle in hand has fired a while

    spawn("prefabs/Items/Weapon Pickups/Shotgun", {-4, 0, 0});
    frames(10);
    stepTo({-4, 0, 0});
    interact();
    EXPECT_EQ(held(), (std::vector<std::string>{"Pistol", "SMG", "Shotgun"}));
    EXPECT_EQ(p()->gunInHand()->weaponName, "Shotgun");
    // The shotgun took over slot 2, so the entry that said 123 now holds a new gun's 500. The
    // rifle's rounds survive only in the pickup that was dropped.
    EXPECT_EQ(p()->Ammo[2], 500);
    GunPickup* dropped = nullptr;
    // The dropped gun is made by the swap, which hands back no pointer, so the world is searched
    // for it. The pendingDestroy test skips pickups on their way out, and the component test
    // accepts nothing but a pickup named like the rifle.
    for (GameObject* o : Engine::get().objects())
        if (o && !o->pendingDestroy() && o->name == "Rifle")
            if (GunPickup* g = o->GetComponent<GunPickup>()) dropped = g;
    ASSERT_NE(dropped, nullptr) << "the rifle lies where the player stood";
    EXPECT_TRUE(dropped->isDropped);
    EXPECT_EQ(dropped->ammo, 123);
    // If the drop opened a zone at once, the next press of the button would swap the same two guns
    // straight back.
    frames(10);
    EXPECT_FALSE(PickupManager::instance->inGunZone) << "it dropped under the player: no zone yet";

    // Stepping off and back onto it and taking it back restores its rounds.
    stepTo({-4, 5, 0});
    stepTo({-4, 0, 0});
    interact();
    EXPECT_EQ(held(), (std::vector<std::string>{"Pistol", "SMG", "Rifle"}));
    // The count comes from the pickup's own ammo field and not from the 500 a fresh gun brings, so
    // swapping back and forth earns no rounds.
    EXPECT_EQ(p()->Ammo[2], 123);

    // With the pistol in hand and no free slot, the button does nothing at a gun.
    p()->currentGun = 0;
    p()->SwitchGun();
    stepTo({0, 0, 0});
    Ref<GameObject> laser(spawn("prefabs/Items/Weapon Pickups/LaserGun", {6, 0, 0}));
    frames(10);
    stepTo({6, 0, 0});
    // The zone does open, so the refusal that follows comes from the swap rule and not from a
    // contact that failed to happen.
    ASSERT_TRUE(PickupManager::instance->inGunZone);
    interact();
    frames(5);
    EXPECT_TRUE(alive(laser));
    // The request has to be dropped as well as refused. Left standing, it could take the gun
    // later, when the player has another one in hand.
    EXPECT_FALSE(PickupManager::instance->pickItemUp);
    EXPECT_EQ(held(), (std::vector<std::string>{"Pistol", "SMG", "Rifle"}));
}

// Contacts are decided by pairs of layers, so the test asks the collision matrix instead of
// firing. True means that the pair is ignored: the pickup must meet the player's layer and ignore
// the layer of a player's bullet and of an enemy's.
TEST_F(PickupsTest, PickupsMeetThePlayerButNeitherSidesBullets) {
    for (const char* path : {"prefabs/Items/Pickups/Coin", "prefabs/Items/Pickups/Heart",
                             "prefabs/Items/Weapon Pickups/SMG"}) {
        SCOPED_TRACE(path);
        spawn(path, {0, 20, 0});
        frames(1);
        const int layer = Resources::Load(path)->layer();
        EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(layer, player->layer()));
        for (const char* bullet : {"prefabs/Bullets/Tracer", "prefabs/Enemies/Shared/EnemyOrb"})
            EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(layer, Resources::Load(bullet)->layer()))
                << bullet << ": a bullet would stop on the pickup";
    }
}

TEST_F(PickupsTest, EveryArtifactTemplateGrantsOneArtifactWhenWalkedOver) {
    const std::vector<GameObject*> artifacts = Resources::LoadAll("prefabs/Items/Artifacts/");
    ASSERT_EQ(artifacts.size(), 8u);
    ArtifactManager* art = ArtifactManager::instance.get();
    // Counts the flags that are set, hiding the fixture's held within this test. A rise of exactly
    // one per template catches a template that grants nothing, one that grants two, and two
    // templates that grant the same artifact.
    auto held = [art] {
        int n = 0;
        for (bool f : {art->hasBandolier, art->hasGunStrap, art->hasUltCD, art->hasSneakers,
                       art->hasSilverBlt, art->hasCritDmg, art->hasDmg, art->hasDrill})
            n += f;
        return n;
    };
    float x = -8;
    for (GameObject* t : artifacts) {
        SCOPED_TRACE(t->name);
        const int before = held();
        Instantiate(t, Vec3{x, 20, 0});
        frames(10);
        stepTo({x, 20, 0});
        stepTo({0, 0, 0});
        EXPECT_EQ(held(), before + 1);
        x += 2;
    }
    // The message is evaluated only when the check fails, so front is not called on an empty list.
    EXPECT_TRUE(errors().empty()) << errors().front();
}

// The exit stands at x = 10. The SMG is 1.5 units away and is raised from 20 to 23, while the
// rifle at 2.5 units stays, so the limit lies between the two. The exit is spawned first because
// the guns need it in place when they settle.
TEST_F(PickupsTest, AGunDroppedInTheExitsWayLiesThreeUnitsHigher) {
    spawn("prefabs/World/Level Exit", {10, 20, 0});
    frames(2);
    ASSERT_TRUE(LevelExit::instance);
    GameObject* near = spawn("prefabs/Items/Weapon Pickups/SMG", {11.5f, 20, 0});
    GameObject* far = spawn("prefabs/Items/Weapon Pickups/Rifle", {12.5f, 20, 0});
    frames(2);
    EXPECT_FLOAT_EQ(near->transform().position().y, 23);
    EXPECT_FLOAT_EQ(far->transform().position().y, 20);
}

// The roll is passed in directly, which takes chance out of the choice of rarity: 2 is legendary,
// 10 rare, 30 uncommon and 80 common. Which gun of that rarity comes out is not fixed, so the
// checks hold for any of them.
TEST_F(PickupsTest, AGunOreDropsAGunPickupOfTheRolledRarity) {
    struct Case {
        float roll;
        bool GunPickup::*rarity;  // nullptr: common
    };
    const Case cases[] = {
        {2, &GunPickup::Legend}, {10, &GunPickup::Rare}, {30, &GunPickup::Uncommon}, {80, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.roll);
        GameObject* ore = spawn("prefabs/Breakable/Ores/Gun Ore 1", {0, 20, 0});
        ASSERT_NE(ore, nullptr);
        // Taken after the ore exists, so its own objects are not searched. What the ore drops is
        // appended to the list and is found from this index on.
        const std::size_t before = Engine::get().objects().size();
        ore->GetComponent<DestructibleTile>()->spawnGunFor(c.roll);
        GunPickup* gun = nullptr;
        for (std::size_t i = before; i < Engine::get().objects().size(); ++i)
            if (GameObject* o = Engine::get().objects()[i])
                if (GunPickup* g = o->GetComponent<GunPickup>()) gun = g;
        ASSERT_NE(gun, nullptr) << "the ore drops a gun pickup";
        ASSERT_TRUE(gun->theGun);
        EXPECT_EQ(gun->gameObject()->name, gun->theGun->weaponName);
        EXPECT_NE(gun->theGun->weaponName, "Pistol") << "everyone holds the pistol already";
        // Exactly the expected flag may be set. For a common gun the expected pointer is null,
        // which equals none of the three, so all of them have to be false.
        for (bool GunPickup::*r : {&GunPickup::Uncommon, &GunPickup::Rare, &GunPickup::Legend})
            EXPECT_EQ(gun->*r, r == c.rarity);
        // Ore and gun are removed and a frame passes, so the next roll starts without them.
        Destroy(ore);
        Destroy(gun->gameObject());
        frames(1);
    }
}

// The counterpart to the refused laser gun: the pistol cannot be given up, but with a slot free
// nothing has to be given up. The new gun goes to the end of the list and into the hand, and the
// pistol stays in slot 0.
TEST_F(PickupsTest, WithTheGunStrapsFreeSlotThePistolInHandStillTakesAGun) {
    for (const char* gun : {"SMG", "Rifle"}) {
        spawn(std::string("prefabs/Items/Weapon Pickups/") + gun, {4, 0, 0});
        frames(10);
        stepTo({4, 0, 0});
        interact();
        stepTo({0, 0, 0});
    }
    // Three guns are held, so a fourth slot is free. Setting the count directly stands in for
    // picking up the strap.
    p()->gunsHeld = 4;
    p()->currentGun = 0;
    p()->SwitchGun();
    spawn("prefabs/Items/Weapon Pickups/Shotgun", {4, 0, 0});
    frames(10);
    stepTo({4, 0, 0});
    interact();
    EXPECT_EQ(held(), (std::vector<std::string>{"Pistol", "SMG", "Rifle", "Shotgun"}));
    EXPECT_EQ(p()->gunInHand()->weaponName, "Shotgun");
}

}  // namespace
}  // namespace md

namespace md {
namespace {

// Item pickups built here, one kind flag each, so that every kind's rule is seen on its own.
class ItemPickupsTest : public PickupsTest {
  protected:
    // Body and message are held beside the item because they show what happened: a taken item
    // hides its body and shows its message, and may be destroyed later. pickups gives null once
    // the object has gone.
    struct Item {
        Ref<GameObject> object;
        Ref<GameObject> body, message;
        Pickups* pickups() const { return object ? object->GetComponent<Pickups>() : nullptr; }
    };
    // The message starts hidden and the body visible, so a later change of either is the pickup's
    // doing. The component's fields are filled in before the first frame runs, and the item comes
    // back ready to be taken.
    Item item(bool Pickups::*kind, Vec3 at) {
        GameObject* o = Engine::get().createObject("Item");
        o->setTag("Pickups");
        o->transform().setPosition(at);
        o->AddComponent<BoxCollider2D>()->setIsTrigger(true);
        GameObject* body = Engine::get().createObject("Body");
        body->transform().SetParent(&o->transform(), false);
        GameObject* msg = Engine::get().createObject("Message");
        msg->transform().SetParent(&o->transform(), false);
        msg->SetActive(false);
        auto* p = o->AddComponent<Pickups>();
        p->*kind = true;
        p->theBody = body;
        p->statUpMsg = msg;
        frames(10);  // past the pickup delay
        return {Ref<GameObject>(o), Ref<GameObject>(body), Ref<GameObject>(msg)};
    }
    // Walks onto the item from the spawn point and back.
    void visit(const Item& i) {
        // An item that has gone has no position, so the walk then stays at the origin. The way
        // back ends the contact, which makes the next visit a new one.
        stepTo(i.object ? i.object->transform().position() : Vec3{});
        stepTo({0, 0, 0});
    }
    // The order matters: the body is looked at only while the item itself still exists.
    static bool taken(const Item& i) { return !alive(i.object) || !i.body->activeSelf(); }
};

// Walks through all eight kinds, adds up what they did to the player and then loads the camp,
// which has to take back the flags and the bonuses together. A flag cleared without its bonus
// would let the player collect the same bonus again on the next run.
TEST_F(ItemPickupsTest, EachArtifactIsTakenOnceAndTheCampTakesItBackWithItsBonus) {
    PlayerController* pc = p();
    ArtifactManager* art = ArtifactManager::instance.get();
    ASSERT_NE(art, nullptr) << "the profile carries the run's artifacts";
    struct Stats {
        int gunsHeld;
        float ultCooldown, moveSpeed, playerCritRate, critDmg1, critDmg2, playerDamage;
    };
    // Copied before the first item, because the later checks are differences from these values and
    // not fixed numbers.
    const Stats start{pc->gunsHeld, pc->ultCooldown, pc->moveSpeed,   pc->playerCritRate,
                      pc->critDmg1, pc->critDmg2,    pc->playerDamage};
    struct Case {
        const char* name;
        bool Pickups::*kind;
        bool ArtifactManager::*flag;
    };
    const Case cases[] = {
        {"bandolier", &Pickups::isMag, &ArtifactManager::hasBandolier},
        {"gun strap", &Pickups::isMaxGun, &ArtifactManager::hasGunStrap},
        {"ultimate charm", &Pickups::isUltCD, &ArtifactManager::hasUltCD},
        {"sneakers", &Pickups::isSpeed, &ArtifactManager::hasSneakers},
        {"silver bullet", &Pickups::isCrit, &ArtifactManager::hasSilverBlt},
        {"critical charm", &Pickups::isCritDmg, &ArtifactManager::hasCritDmg},
        {"damage charm", &Pickups::isDmg, &ArtifactManager::hasDmg},
        {"drill", &Pickups::isDrill, &ArtifactManager::hasDrill},
    };
    float x = -6;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Item first = item(c.kind, {x, 20, 0});
        // Both items are made before either is touched, so the second exists while the artifact is
        // still missing. Its refusal therefore has to be decided when it is touched.
        Item second = item(c.kind, {x, 24, 0});
        visit(first);
        EXPECT_TRUE(art->*(c.flag));
        EXPECT_TRUE(taken(first));
        EXPECT_TRUE(first.message->activeSelf()) << "its message shows";
        visit(second);
        EXPECT_FALSE(taken(second)) << "an artifact already held stays on the ground";
        x += 1.5f;
    }
    // Each total contains its bonus once. Had the second items counted too, the slots would be up
    // by 2 and the speed by 3.
    EXPECT_EQ(pc->gunsHeld, start.gunsHeld + 1);
    EXPECT_FLOAT_EQ(pc->ultCooldown, start.ultCooldown - 2);
    EXPECT_FLOAT_EQ(pc->moveSpeed, start.moveSpeed + 1.5f);
    EXPECT_FLOAT_EQ(pc->playerCritRate, start.playerCritRate + 0.05f);
    EXPECT_FLOAT_EQ(pc->critDmg1, start.critDmg1 + 0.2f);
    EXPECT_FLOAT_EQ(pc->critDmg2, start.critDmg2 + 0.2f);
    EXPECT_FLOAT_EQ(pc->playerDamage, start.playerDamage + 0.15f);
    // No item here grants these two, so they are switched on by hand to show that the camp ends
    // them as well.
    pc->expBuff = pc->partsBuff = true;

    // The run's player walks into the camp.
    std::string error;
    ASSERT_TRUE(Engine::get().loadSceneNow("0", &error)) << error;
    frames(3);
    // This has to hold before the checks below, which read through the pointer taken before the
    // load.
    ASSERT_EQ(PlayerController::instance.get(), pc) << "the run's player came along";
    for (const Case& c : cases) EXPECT_FALSE(art->*(c.flag)) << c.name;
    EXPECT_EQ(pc->gunsHeld, start.gunsHeld);
    EXPECT_FLOAT_EQ(pc->ultCooldown, start.ultCooldown);
    EXPECT_FLOAT_EQ(pc->moveSpeed, start.moveSpeed);
    EXPECT_FLOAT_EQ(pc->playerCritRate, start.playerCritRate);
    EXPECT_FLOAT_EQ(pc->critDmg1, start.critDmg1);
    // The camp's damage bonus is the character level's (level 1), never below it.
    EXPECT_FLOAT_EQ(pc->playerDamage, 0.01f);
    EXPECT_FALSE(pc->expBuff);
    EXPECT_FALSE(pc->partsBuff);
}

TEST_F(ItemPickupsTest, TheMoleCannotTakeTheDrill) {
    p()->isMole = true;
    Item drill = item(&Pickups::isDrill, {0, 20, 0});
    visit(drill);
    EXPECT_FALSE(taken(drill));
    EXPECT_FALSE(ArtifactManager::instance->hasDrill);
}

// The marker makes room when both bonuses run, so it moves on the second one and not on the first.
// The third item repeats a bonus that is already running; had it counted, the marker would be 64
// lower instead of 32.
TEST_F(ItemPickupsTest, TheSecondBonusOfThePairMovesThePartsMarkerDownOnce) {
    auto* marker = ui()->partsPlusText->GetComponent<RectTransform>();
    ASSERT_NE(marker, nullptr);
    const float y = marker->anchoredPosition().y;
    visit(item(&Pickups::isExp, {-2, 20, 0}));
    EXPECT_TRUE(p()->expBuff);
    EXPECT_FLOAT_EQ(marker->anchoredPosition().y, y) << "alone, the marker stays";
    visit(item(&Pickups::isPartsBuff, {0, 20, 0}));
    visit(item(&Pickups::isExp, {2, 20, 0}));  // refused: the bonus is running
    EXPECT_TRUE(p()->partsBuff);
    EXPECT_FLOAT_EQ(marker->anchoredPosition().y, y - 32);
    EXPECT_TRUE(ui()->partsPlusText->gameObject()->activeSelf());
    EXPECT_TRUE(ui()->expPlusText->gameObject()->activeSelf());
}

TEST_F(ItemPickupsTest, AShieldCoversTheHealthBarAndTheDualBuffRestartsWhenRunning) {
    Item shield = item(&Pickups::isShield, {0, 20, 0});
    // The count is set after the item has already run some frames, so it is read at the touch.
    shield.pickups()->shieldCount = 3;
    visit(shield);
    PlayerHealth* health = PlayerHealth::instance.get();
    EXPECT_TRUE(health->shieldActive);
    EXPECT_EQ(health->currentShield, 3);
    EXPECT_FLOAT_EQ(ui()->shieldSlider->maxValue(), 3);
    EXPECT_EQ(label(ui()->shieldText), "3");
    EXPECT_TRUE(ui()->shieldSlider->gameObject()->activeSelf());
    EXPECT_FALSE(ui()->healthText->gameObject()->activeSelf());

    visit(item(&Pickups::isDual, {2, 20, 0}));
    EXPECT_TRUE(p()->isDual);
    // Four stands for a buff that has nearly run out. The second item sets the time back to 30;
    // adding to the rest would give 34.
    p()->buffDuration = 4;
    visit(item(&Pickups::isDual, {4, 20, 0}));
    EXPECT_FLOAT_EQ(p()->buffDuration, 30);
}

TEST_F(ItemPickupsTest, AHeartContainerAKeyAndAGrenadeTypeEndWithTheirMessage) {
    PlayerHealth* health = PlayerHealth::instance.get();
    const int maxHealth = health->maxHealth;
    Item up = item(&Pickups::isHealthUp, {-2, 20, 0});
    visit(up);
    EXPECT_EQ(health->maxHealth, maxHealth + 1);
    EXPECT_EQ(health->currentHealth, maxHealth + 1);
    EXPECT_TRUE(taken(up) && up.message->activeSelf());

    // A key pickup that names none of the four keys is not one and stays.
    Item blank = item(&Pickups::isKey, {0, 20, 0});
    visit(blank);
    EXPECT_FALSE(taken(blank));
    Item key = item(&Pickups::isKey, {0, 24, 0});
    // The general flag marks the item as a key and this one says which key it is. The item above,
    // with the general flag alone, stayed on the ground.
    key.pickups()->isKey2 = true;
    visit(key);
    EXPECT_TRUE(taken(key) && key.message->activeSelf());

    Item grenade = item(&Pickups::isBomb, {2, 20, 0});
    GameObject* types[] = {Engine::get().createObject("Frag"), Engine::get().createObject("Ice"),
                           Engine::get().createObject("Fire")};
    for (GameObject* t : types) grenade.pickups()->bombs.emplace_back(t);
    // Codes count from one: code 2 picks the second entry, which is index 1 in the list.
    grenade.pickups()->bombCode = 2;
    visit(grenade);
    EXPECT_EQ(p()->Grenade.get(), types[1]);
    EXPECT_TRUE(taken(grenade) && grenade.message->activeSelf());
}

}  // namespace
}  // namespace md

namespace md {
namespace {

// Unlike the items above, a stand can carry several artifacts and stays after use, so the artifact
// flags and not its disappearance must prevent a second bonus. The reset has to subtract the same
// amounts, so speed and slots return to the values noted before the first visit.
TEST_F(PickupsTest, AnArtifactStandGrantsItsArtifactsOnceAndTheCampUndoesExactlyThat) {
    GameObject* stand = Engine::get().createObject("Stand");
    stand->transform().setPosition({0, 20, 0});
    stand->AddComponent<BoxCollider2D>()->setIsTrigger(true);
    auto* a = stand->AddComponent<ArtifactPickup>();
    a->isSneakers = a->isGunstrap = a->isKevlar = true;
    frames(2);
    const float speed = p()->moveSpeed;
    const int slots = p()->gunsHeld;
    // Two full visits, each with its own contact. A bonus given per contact would raise the speed
    // by 3 instead of 1.5.
    for (int visit = 0; visit < 2; ++visit) {
        stepTo({0, 20, 0});
        stepTo({0, 0, 0});
    }
    ArtifactManager* art = ArtifactManager::instance.get();
    EXPECT_TRUE(art->hasSneakers && art->hasGunStrap && art->hasKevlar);
    // A flag that was not set on the stand must not be granted along with the others.
    EXPECT_FALSE(art->hasBandolier);
    EXPECT_TRUE(alive(Ref<GameObject>(stand))) << "not used up";
    EXPECT_FLOAT_EQ(p()->moveSpeed, speed + 1.5f) << "given once, however often it is touched";
    EXPECT_EQ(p()->gunsHeld, slots + 1);
    art->ResetArtifacts();
    EXPECT_FLOAT_EQ(p()->moveSpeed, speed);
    EXPECT_EQ(p()->gunsHeld, slots);
}

}  // namespace
}  // namespace md
