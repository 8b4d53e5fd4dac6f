// The stands: changing hero at a character stand with the guns carried over, the selection
// screen's change without guns, found and unlocked stands in the camp, a companion called out
// once, the dialogue lines in order and at random, and the shop ore's pools of found guns.
#include <string>
#include <vector>

#include "allies/CompanionController.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "player/PlayerController.h"
#include "progression/CharTracker.h"
#include "progression/CharacterSelectManager.h"
#include "progression/CharacterSelector.h"
#include "progression/ContentManager.h"
#include "progression/GunPickup.h"
#include "support/GameTest.h"
#include "weapons/Gun.h"
#include "world/DestructibleTile.h"

namespace md {
namespace {

// The stand tests run in the real camp, scene "0", with one hero, its profile and a content
// manager. The fixture loads that scene afresh, puts three hidden stands under one manager and
// writes the unlock states before the frame in which the manager starts. A test then moves the
// hero next to a stand, raises a change flag and runs frames, since the change happens in a frame
// and not when the flag is set. Results are read from PlayerController::instance, because a change
// replaces the hero object. The menu choice, the dialogue lines and the ore pools are instead
// reached by direct calls.
constexpr const char* kPickups = "prefabs/Items/Weapon Pickups/";

// The name is that of the pickup prefab, and what comes back is the gun the pickup hands out, not
// the pickup. A name without a prefab gives null.
Gun* gunTemplate(const std::string& name) {
    GunPickup* pickup = Resources::Load<GunPickup>(std::string(kPickups) + name);
    return pickup ? pickup->theGun.get() : nullptr;
}

// The names come in slot order, and an empty slot stands as "?" instead of being skipped.
// Comparing two such lists therefore catches a gap, a swapped slot and a doubled gun.
std::vector<std::string> gunNames(const PlayerController& p) {
    std::vector<std::string> names;
    for (const Ref<Gun>& g : p.availableGuns) names.push_back(g ? g->weaponName : "?");
    return names;
}

class CharacterSelectorTest : public test::GameTest {
  protected:
    // The camp is loaded here for the tests that need just one. A test that goes through several
    // cases calls freshCamp again for each of them.
    void SetUp() override {
        test::GameTest::SetUp();
        freshCamp();
    }
    void freshCamp() {
        // After the reset, pointers into the earlier world are stale. The content pointer is
        // fetched again below, but manager and stand stay stale until buildStands runs.
        Engine::get().reset();
        std::string error;
        ASSERT_TRUE(Engine::get().loadSceneNow("0", &error)) << error;
        frames(1);
        ASSERT_TRUE(PlayerController::instance && CharTracker::instance &&
                    ContentManager::instance);
        content = ContentManager::instance.get();
    }

    // The camp's stands for Bunny, Mole and Raccoon, hidden until the camp start shows them.
    void buildStands() {
        // The order is the index used everywhere below: 0 Bunny, 1 Mole, 2 Raccoon, both in stand
        // and in the states given to setChars.
        const char* heroes[] = {"Bunny", "Mole", "Raccoon"};
        GameObject* managerObject = Engine::get().createObject("Character Select");
        manager = managerObject->AddComponent<CharacterSelectManager>();
        for (int i = 0; i < 3; ++i) {
            GameObject* o = Engine::get().createObject(std::string("Stand ") + heroes[i]);
            // The stands lie at x 10, 14 and 18. A hero placed 0.5 beside one is still 3.5 from
            // its right neighbour, so a request cannot be meant for two stands.
            o->transform().setPosition({10.0f + 4.0f * i, -10.0f, 0});
            CharacterSelector* s = o->AddComponent<CharacterSelector>();
            s->playerToSpawn =
                Resources::Load<PlayerController>(std::string("prefabs/Player/") + heroes[i]);
            // The prompt is a child of the stand and starts hidden, so whether it shows is up to
            // the stand's own code.
            s->message4 = Engine::get().createObject("Prompt", &o->transform());
            s->message4->SetActive(false);
            o->SetActive(false);
            manager->charSelectors.emplace_back(o);
            stand[i] = s;
        }
    }
    void setChars(std::vector<int> states) {
        IntList* chars = content->unlockedChars.get();
        ASSERT_TRUE(chars);
        // Just the leading entries are written. Heroes beyond the given states keep what the
        // profile had.
        for (std::size_t i = 0; i < states.size(); ++i) chars->set(i, states[i]);
    }
    // This places the hero dx to the right of the stand, by default well within reach. The
    // transform and the physics body are both moved, so that the two agree on the position when
    // the next frame runs.
    static void walkTo(const CharacterSelector* s, float dx = 0.5f) {
        PlayerController* p = PlayerController::instance.get();
        Vec3 at = s->transform().position();
        at.x += dx;
        p->transform().setPosition(at);
        if (p->theRB) p->theRB->setPosition(Vec2(at.x, at.y));
    }

    // Valid from freshCamp until the next reset.
    ContentManager* content = nullptr;
    CharacterSelectManager* manager = nullptr;
    // Filled by buildStands, in the order Bunny, Mole, Raccoon, and null before it.
    CharacterSelector* stand[3] = {};
};

// By the profile's state: not found stays hidden, found is shown but a request at it changes
// nothing, unlocked changes the hero. The Bunny's stand, hidden while the Bunny plays, is always
// selectable.
TEST_F(CharacterSelectorTest, StandsFollowTheUnlockStatesAndOnlyAnUnlockedOneChangesHero) {
    struct Case {
        int moleState;
        bool shown, changes;
    } cases[] = {{0, false, false}, {1, true, false}, {2, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("Mole state " + std::to_string(c.moleState));
        freshCamp();
        buildStands();
        // The Bunny has state 1 in each case, which for the Mole would mean found but locked. The
        // states must be written before the next frame, because the camp start reads them there.
        setChars({1, c.moleState, 0});
        frames(1);  // the manager's start runs the camp start
        EXPECT_FALSE(stand[0]->gameObject()->activeSelf()) << "the hero's own stand shows";
        EXPECT_EQ(manager->activeCharSelect.get(), stand[0]);
        EXPECT_FALSE(stand[2]->gameObject()->activeSelf());
        EXPECT_EQ(stand[1]->gameObject()->activeSelf(), c.shown);
        EXPECT_EQ(stand[1]->isAvailable, c.changes);

        PlayerController* bunny = PlayerController::instance.get();
        walkTo(stand[1]);
        manager->change = true;
        // The second frame gives the manager time to drop a request that no stand took, which the
        // last check of the loop relies on.
        frames(2);
        // Just the old hero's address is compared. It must not be dereferenced here, since in the
        // unlocked case that hero has been replaced.
        EXPECT_EQ(PlayerController::instance.get() != bunny, c.changes);
        EXPECT_EQ(PlayerController::instance->isMole, c.changes);
        EXPECT_FALSE(manager->change) << "a request no stand took stays up";
    }
}

TEST_F(CharacterSelectorTest, AChangeCarriesThreeExtraGunsTheirAmmoAndTheProfile) {
    buildStands();
    setChars({1, 2, 0});
    PlayerController* bunny = PlayerController::instance.get();
    // The guns go to the current hero. With its own first gun the Bunny then holds four, the
    // extras in slots 1 to 3 in this order.
    for (const char* g : {"SMG", "ChargeCannon", "LaserGun"})
        ASSERT_TRUE(CharacterSelector::TransferGuns(gunTemplate(g))) << g;
    // The entries go by gun slot: 120 for the SMG, 80 for the ChargeCannon and 40 for the
    // LaserGun.
    bunny->Ammo = {0, 120, 80, 40, 0};
    GameObject* profile = CharTracker::instance->gameObject();
    // The manager notes the carried guns during a frame, so one has to pass between handing them
    // over and asking for the change.
    frames(1);
    EXPECT_EQ(manager->name3, "LaserGun") << "the manager did not track the fourth gun";
    // Names and ammunition are copied now, because the Bunny can no longer be asked after the
    // change.
    const std::vector<std::string> carried = gunNames(*bunny);
    ASSERT_EQ(carried.size(), 4u);
    const std::vector<int> ammo = bunny->Ammo;

    walkTo(stand[1]);
    manager->change = true;
    // A single frame must be enough for the whole change: new hero, guns and ammunition.
    frames(1);
    PlayerController* mole = PlayerController::instance.get();
    ASSERT_NE(mole, bunny);
    EXPECT_TRUE(mole->isMole);
    EXPECT_EQ(manager->activePlayer.get(), mole);
    std::vector<std::string> expected = carried;
    expected[0] = gunNames(*mole)[0];  // the Mole keeps its own first gun
    EXPECT_EQ(gunNames(*mole), expected);
    EXPECT_EQ(mole->currentGun, 0);
    // Slot 0 is the gun in hand, so the check starts at 1. The carried guns must be put away, hang
    // on the new hero's arm and keep their ammunition: 120, 80 and 40.
    for (std::size_t k = 1; k < mole->availableGuns.size(); ++k) {
        EXPECT_FALSE(mole->availableGuns[k]->gameObject()->activeSelf()) << "gun " << k << " out";
        EXPECT_EQ(mole->availableGuns[k]->transform().parent(), &mole->gunArm->transform());
        EXPECT_EQ(mole->Ammo[k], ammo[k]) << "gun " << k << " lost its ammunition";
    }
    // One more frame lets the old hero's removal finish. The new instance and the profile, now a
    // child of the Mole, must outlive it.
    frames(1);
    EXPECT_FALSE(PlayerController::instance.get() == nullptr);
    EXPECT_TRUE(CharTracker::instance) << "the profile went with the old hero";
    EXPECT_EQ(profile->transform().parent(), &mole->transform());
    EXPECT_FALSE(stand[1]->gameObject()->activeSelf());
    EXPECT_TRUE(stand[0]->gameObject()->activeSelf()) << "the Bunny's stand did not come back";
    EXPECT_EQ(manager->activeCharSelect.get(), stand[1]);

    // Back to the Bunny at its stand: the same guns once more, nothing doubled.
    walkTo(stand[0]);
    frames(1);  // notNear hides the prompt for a frame after a change
    manager->change = true;
    frames(2);
    ASSERT_TRUE(PlayerController::instance->isBunny);
    // The full list is compared, slot 0 included: the Bunny has its own first gun again and the
    // three extras follow in the same order.
    EXPECT_EQ(gunNames(*PlayerController::instance), carried);
}

TEST_F(CharacterSelectorTest, TheSelectionScreensChoiceCarriesNoGunsAndLaterChangesNoneEither) {
    buildStands();
    setChars({1, 2, 2});
    ASSERT_TRUE(CharacterSelector::TransferGuns(gunTemplate("SMG")));
    // The manager has to have noted the SMG first. Otherwise the later check that it forgot the
    // gun would prove nothing.
    frames(1);
    ASSERT_TRUE(manager->gun1);
    PlayerController* raccoon =
        CharacterSelector::SelectFromMenu(stand[2]->playerToSpawn.get(), stand[2]);
    ASSERT_TRUE(raccoon && raccoon->isRaccoon);
    EXPECT_EQ(raccoon->availableGuns.size(), 1u);
    EXPECT_FALSE(stand[2]->gameObject()->activeSelf());
    // The manager looks at the new hero's guns in this frame and lets go of the SMG. Without that,
    // the change at the Mole's stand below would bring the gun back.
    frames(1);
    EXPECT_FALSE(manager->gun1) << "a gun the hero no longer holds is still to be carried";

    walkTo(stand[1]);
    manager->change = true;
    frames(2);
    ASSERT_TRUE(PlayerController::instance->isMole);
    EXPECT_EQ(PlayerController::instance->availableGuns.size(), 1u);
}

// A press made away from every stand must not change the hero when the player later walks up.
TEST_F(CharacterSelectorTest, ARequestAwayFromTheStandsIsDropped) {
    buildStands();
    setChars({1, 2, 0});
    frames(1);
    PlayerController* bunny = PlayerController::instance.get();
    manager->change = true;
    // The hero is still where the camp put it. These frames must use up the request, so that
    // walking up to the unlocked stand afterwards finds none waiting.
    frames(3);
    walkTo(stand[1]);
    frames(2);
    EXPECT_EQ(PlayerController::instance.get(), bunny);
}

TEST_F(CharacterSelectorTest, ACompanionStandCallsItsCompanionOnceAndOnlyInReach) {
    GameObject* templ = Engine::get().createObject("Helper");
    CompanionController* helper = templ->AddComponent<CompanionController>();
    // The template is an ordinary object in the scene, so the test must later tell the called
    // companion from it by comparing pointers.
    helper->isUnit = true;
    GameObject* o = Engine::get().createObject("Companion Stand");
    o->transform().setPosition({12, -12, 0});
    CharacterSelector* s = o->AddComponent<CharacterSelector>();
    s->isCompanion = true;
    s->companionToSpawn = helper;
    frames(1);

    walkTo(s, 2.5f);  // out of reach
    // This flag belongs to the stand itself, not to the manager. Unlike the manager's request it
    // survives a frame out of reach and is cleared once the companion has come out.
    s->change2 = true;
    frames(1);
    EXPECT_TRUE(o->activeSelf());
    EXPECT_TRUE(s->change2) << "the request is for when the player comes in reach";

    walkTo(s);
    frames(1);
    EXPECT_FALSE(o->activeSelf());
    EXPECT_FALSE(s->change2);
    CompanionController* called = CompanionController::instance.get();
    ASSERT_TRUE(called && called != helper) << "no companion came out";
    // The companion appears exactly at the stand, at 12, -12, and not beside the player, who is at
    // 12.5.
    EXPECT_EQ(called->transform().position().x, 12);
    EXPECT_EQ(called->transform().position().y, -12);
}

TEST_F(CharacterSelectorTest, AnOrderedDialogueStandShowsItsLinesFromTheLastBack) {
    GameObject* o = Engine::get().createObject("Sign");
    CharacterSelector* s = o->AddComponent<CharacterSelector>();
    s->orderedText = true;
    for (int i = 0; i < 3; ++i) {
        GameObject* line = Engine::get().createObject("Line " + std::to_string(i), &o->transform());
        line->SetActive(false);
        s->messages.emplace_back(line);
    }
    frames(1);
    Collider2D* player = PlayerController::instance->GetComponent<Collider2D>();
    ASSERT_TRUE(player);
    std::vector<int> shown;
    for (int visit = 0; visit < 4; ++visit) {
        // The trigger is called directly with the hero's collider, so a visit needs neither
        // movement nor a frame.
        s->OnTriggerEnter2D(player);
        int active = -1, count = 0;
        // The count is kept beside the index because the index alone would hide a second line
        // showing at the same time.
        for (int i = 0; i < 3; ++i)
            if (s->messages[i]->activeSelf()) active = i, ++count;
        EXPECT_EQ(count, 1) << "visit " << visit;
        shown.push_back(active);
        s->OnTriggerExit2D(player);
        for (int i = 0; i < 3; ++i) EXPECT_FALSE(s->messages[i]->activeSelf());
    }
    EXPECT_EQ(shown, (std::vector<int>{2, 1, 0, 2}));
}

TEST(DialogueStand, RandomDrawsPickALineThatExists) {
    struct Case {
        int a, lines, line;
    } cases[] = {{0, 4, 0},  {2, 4, 0},  {3, 4, 1}, {8, 4, 2},  {9, 4, 3},
                 {10, 6, 3}, {3, 3, 0},  {4, 3, 1}, {7, 3, 1},  {8, 3, 2},
                 {10, 3, 2}, {10, 2, 1}, {5, 2, 0}, {10, 1, 0}, {0, 0, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(CharacterSelector::randomLine(c.a, c.lines), c.line)
            << "a " << c.a << " of " << c.lines << " lines";
}

TEST_F(CharacterSelectorTest, AFoundLockedGunJoinsTheShopOresPoolOnce) {
    DestructibleTile* ore = Resources::Load<DestructibleTile>(ContentManager::kShopGunOre);
    ASSERT_TRUE(ore);
    GameObject* cannon = Resources::Load(std::string(kPickups) + "ChargeCannon");  // rare
    GameObject* laser = Resources::Load(std::string(kPickups) + "LaserGun");       // legendary
    ASSERT_TRUE(cannon && laser);
    // Entries are compared by identity with the loaded prefab, so a gun added twice counts as 2.
    auto count = [](const std::vector<Ref<GameObject>>& pool, GameObject* g) {
        int n = 0;
        for (const Ref<GameObject>& r : pool) n += r.get() == g;
        return n;
    };
    EXPECT_EQ(count(ore->rareDrops, cannon), 0);
    // Code 8 is the ChargeCannon and code 12, further down, the LaserGun. Saving alone is not what
    // is tested: the pool is filled by the camp start that follows.
    ContentManager::saveGun(8);
    content->CampStart();
    content->CampStart();  // the next camp visit
    EXPECT_EQ(count(ore->rareDrops, cannon), 1);
    EXPECT_EQ(count(ore->legendDrops, cannon), 0);
    EXPECT_EQ(count(ore->legendDrops, laser), 0) << "a gun not found yet joined the pool";
    ContentManager::saveGun(12);
    // This third camp start adds the laser and must leave the cannon at one entry.
    content->CampStart();
    EXPECT_EQ(count(ore->legendDrops, laser), 1);
    EXPECT_EQ(count(ore->rareDrops, cannon), 1);
}

}  // namespace
}  // namespace md
