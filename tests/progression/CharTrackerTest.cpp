// The profile: what a save gathers and writes, what a load restores, and how lists from the file
// are fitted to the new player's.
#include <functional>
#include <initializer_list>

#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "progression/CharTracker.h"
#include "progression/ContentManager.h"
#include "progression/ExpManager.h"
#include "progression/PlayerDataFormat.h"
#include "progression/SaveSystem.h"
#include "progression/ShopItemTimer.h"
#include "progression/SkinManager.h"
#include "progression/TraitManager.h"
#include "progression/VendingMachine.h"
#include "progression/VendingMachine2.h"
#include "progression/VendingMachine3.h"
#include "run/LevelManager.h"
#include "support/GameTest.h"
#include "support/NrbfFixtures.h"

namespace md {
namespace {

// Exercises the profile on bare engine objects instead of a loaded scene, so each test decides
// which managers exist and what the save file holds. Creating a profile fills in new-player values
// and then lets its creation hook lay the file over them; SavePlayer() goes the other way,
// gathering from the managers that are registered and writing the file. Anything to be restored
// must therefore be on disk before createProfile(), and managers must be in place before
// SavePlayer(). The tests read the written file directly as well as through a second profile,
// which checks the two directions apart.
SharedIntList list(std::initializer_list<std::int32_t> items) {
    return std::make_shared<IntList>(IntList::fromItems(items));
}

// A list as the game leaves it after some play: built by adds, one removed, so its capacity,
// count and change counter all differ.
SharedIntList playedList(std::initializer_list<std::int32_t> items) {
    // Starts empty and grows by adds, unlike list(), which builds from the finished items.
    auto l = std::make_shared<IntList>();
    for (std::int32_t v : items) l->add(v);
    // The extra value is removed again, so the items are just those passed in while the
    // bookkeeping shows more activity. {1, 2, 0} ends with a count of 3 after four adds and one
    // removal.
    l->add(99);
    l->removeAt(l->size() - 1);
    return l;
}

// The baseline that a load falls back on. List lengths matter here: a shorter list from the file
// is filled up from these entries, so the expected results below depend on them.
void newPlayer(CharTracker& p) {
    p.unlockedGuns = list({1, 0, 0, 0});
    p.unlockedChars = list({1, 0, 0});
    p.charExp = list({0, 0, 0});
    p.Levels = list({1, 1, 1});
    p.maxExp = list({100, 100, 100});
    p.bunnyTrait = list({0, 0});
    p.moleTrait = list({0, 0});
    p.raccTrait = list({0, 0});
    p.cptTrait = list({0, 0});
    p.skinCode = list({0, 0, 0});
    p.bunnySkin = list({1, 0});
    p.moleSkin = list({1, 0});
    p.raccSkin = list({1, 0});
    p.cptSkin = list({1, 0});
    p.currentHealth = 6;
    p.maxHealth = 6;
}

class CharTrackerTest : public test::GameTest {
  protected:
    // A profile object as a scene would create it: its new-player values are set before its
    // creation hook reads the file.
    static CharTracker* createProfile(const std::function<void(CharTracker&)>& values = newPlayer) {
        GameObject* o = Engine::get().createObject("Profile");
        // Holds the creation hook back until the values are in. On an active object it would run
        // at AddComponent, and the values would then overwrite what had been read from the file.
        o->SetActive(false);
        auto* p = o->AddComponent<CharTracker>();
        values(*p);
        o->SetActive(true);
        return p;
    }
    // Registers the instance by hand, so that SavePlayer() finds the manager without the scene
    // that would normally provide it.
    template <class T>
    static T* createManager(const char* name) {
        auto* m = Engine::get().createObject(name)->AddComponent<T>();
        T::instance = m;
        return m;
    }
    // Reads the file itself, not a profile, so a mistake in writing cannot be hidden by a matching
    // one in restoring. There is no flush here: SavePlayer() must have the file in place by the
    // time it returns.
    PlayerData savedData() {
        std::string error;
        auto data = SaveSystem::readFile(SaveSystem::path(), &error);
        EXPECT_TRUE(data) << error;
        return data ? *data : PlayerData();
    }
};

TEST_F(CharTrackerTest, ANewPlayerWithoutAFileKeepsItsValuesAndWritesNothing) {
    CharTracker* p = createProfile();
    EXPECT_EQ(CharTracker::instance.get(), p);
    EXPECT_EQ(*p->unlockedGuns, *list({1, 0, 0, 0}));
    // Loading alone must not create a save; the file appears with the first SavePlayer().
    EXPECT_FALSE(files::exists(SaveSystem::path()));
    EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(CharTrackerTest, EveryStoredMemberSurvivesASaveAndAReload) {
    // These values replace newPlayer() completely and differ from it, so whatever the second
    // profile shares with them must have come through the file.
    CharTracker* a = createProfile([](CharTracker& p) {
        p.unlockedGuns = playedList({1, 1, 0, 1, 0});
        p.unlockedChars = playedList({1, 2, 0});
        p.charExp = playedList({1520, 880, 0});
        p.Levels = playedList({7, 5, 1});
        p.maxExp = playedList({1800, 1400, 100});
        p.bunnyTrait = playedList({2, 1});
        p.moleTrait = playedList({1, 0});
        p.raccTrait = list({0, 3});
        p.cptTrait = list({5, 6});
        p.skinCode = playedList({2, 0, 1});
        p.bunnySkin = playedList({1, 0, 1});
        p.moleSkin = p.bunnySkin;  // one list object behind two fields stays one
        p.raccSkin = list({1, 1});
        // A negative number and the largest 32-bit signed value check that entries are stored at
        // full width and with their sign.
        p.cptSkin = list({-7, 2147483647});
        p.currentGems = 347;
        p.currentParts = 58;
        p.currentBuys = 19;
        p.tutorialCode = 1;
        p.storyCode = 1;
        // Not zero, so that the 0 found in the file and after the reload is a real reset.
        p.currentKeys = 7;
        p.currentCoins = 120;
        p.currentHealth = 2;
        p.maxHealth = 9;
        p.vendingTime1 = "2026-12-22 21:15:03";
        p.vendingTime2 = "";
        // The text mixes characters of two, three and four bytes in UTF-8. The last one also takes
        // two units in UTF-16, so a length counted in characters instead of encoded bytes would
        // show up here.
        p.vendingTime3 = "Grüße ✓ 𝄞";
        p.storeItemTime1 = "2026-12-23 15:42:21";
    });
    a->SavePlayer();

    PlayerData file = savedData();
    EXPECT_EQ(file.keys, 0) << "keys last one scene";
    EXPECT_FALSE(file.foxTrait || file.rangerTrait || file.coyoteTrait);
    EXPECT_EQ(file.timeRecord, 0.0);

    // Starts from the plain new-player values while the file exists, and takes over as the current
    // instance from the first profile.
    CharTracker* b = createProfile();
    ASSERT_EQ(CharTracker::instance.get(), b);
    // Walks the profile's own table of list members, so a list added to that table is checked here
    // without a new line.
    for (int i = 0; i < CharTracker::kListCount; ++i) {
        const auto& member = CharTracker::kLists[i];
        ASSERT_TRUE(b->*member) << CharTracker::kListNames[i];
        EXPECT_EQ(*(b->*member), *(a->*member)) << CharTracker::kListNames[i];
        // Equal contents are not enough: the same object would mean that the second profile
        // borrowed the first one's list instead of reading its own.
        EXPECT_NE((b->*member).get(), (a->*member).get()) << CharTracker::kListNames[i];
    }
    EXPECT_EQ(b->moleSkin.get(), b->bunnySkin.get());
    EXPECT_EQ(b->currentGems, 347);
    EXPECT_EQ(b->currentParts, 58);
    EXPECT_EQ(b->currentBuys, 19);
    EXPECT_EQ(b->tutorialCode, 1);
    EXPECT_EQ(b->storyCode, 1);
    EXPECT_EQ(b->vendingTime1, a->vendingTime1);
    EXPECT_EQ(b->vendingTime2, "");
    EXPECT_EQ(b->vendingTime3, a->vendingTime3);
    EXPECT_EQ(b->storeItemTime1, a->storeItemTime1);
    // Keys come back as 0; coins and health are the run's and are not in the file.
    EXPECT_EQ(b->currentKeys, 0);
    EXPECT_EQ(b->currentCoins, 0);
    // The first profile had 2 of 9 health. The 6 here is the second profile's own starting value,
    // untouched by the load.
    EXPECT_EQ(b->currentHealth, 6);
    EXPECT_EQ(b->maxHealth, 6);
}

TEST_F(CharTrackerTest, ASaveGathersTheSessionsCountersAndTheManagersLists) {
    CharTracker* p = createProfile();
    // All counters differ from the profile's own values, so each check below shows that the save
    // fetched them from the session.
    auto* session = createManager<LevelManager>("Session");
    session->currentGems = 40;
    session->currentKeys = 3;
    session->currentParts = 12;
    session->currentBuys = 5;
    session->tutorialCode = 1;
    session->storyCode = 1;
    auto* content = createManager<ContentManager>("Content");
    content->unlockedChars = list({1, 2, 1});
    auto* exp = createManager<ExpManager>("Exp");
    exp->charExp = list({5, 6, 7});
    exp->Levels = list({2, 2, 2});
    exp->maxExp = nullptr;  // not set up: the profile keeps its own list
    auto* traits = createManager<TraitManager>("Traits");
    traits->Bunny = list({1, 1});
    traits->Mole = list({0, 1});
    traits->Raccoon = list({1, 0});
    traits->Captain = list({4, 4});
    auto* skins = createManager<SkinManager>("Skins");
    skins->Bunny = list({1, 1});
    skins->Mole = list({1, 0});
    skins->Raccoon = list({1, 1});
    skins->Captain = list({1, 0});
    skins->skinCode = list({1, 0, 0});
    // Remembered before the save, to show later that the null list of the manager left this very
    // object in place.
    const IntList* ownMaxExp = p->maxExp.get();

    p->SavePlayer();

    EXPECT_EQ(p->currentGems, 40);
    EXPECT_EQ(p->currentKeys, 3);
    EXPECT_EQ(p->currentParts, 12);
    EXPECT_EQ(p->currentBuys, 5);
    EXPECT_EQ(p->tutorialCode, 1);
    EXPECT_EQ(p->storyCode, 1);
    // The profile now holds the managers' list objects, not copies.
    EXPECT_EQ(p->unlockedChars.get(), content->unlockedChars.get());
    EXPECT_EQ(p->charExp.get(), exp->charExp.get());
    EXPECT_EQ(p->Levels.get(), exp->Levels.get());
    EXPECT_EQ(p->maxExp.get(), ownMaxExp);
    EXPECT_EQ(p->cptTrait.get(), traits->Captain.get());
    EXPECT_EQ(p->raccSkin.get(), skins->Raccoon.get());
    EXPECT_EQ(p->skinCode.get(), skins->skinCode.get());

    PlayerData file = savedData();
    EXPECT_EQ(file.gems, 40);
    // The profile took the session's 3 keys, yet the file holds 0: keys are dropped on writing,
    // not on gathering.
    EXPECT_EQ(file.keys, 0);
    EXPECT_EQ(file.buys, 5);
    EXPECT_EQ(*file.charCodes, *list({1, 2, 1}));
    EXPECT_EQ(*file.cptTrait, *list({4, 4}));
    // These are the new-player entries, written because the manager had no list to offer.
    EXPECT_EQ(*file.maxExp, *list({100, 100, 100}));
    EXPECT_EQ(*file.skinCodes, *list({1, 0, 0}));

    CharTracker* reloaded = createProfile();
    EXPECT_EQ(reloaded->currentKeys, 0);
    EXPECT_EQ(reloaded->currentGems, 40);
}

TEST_F(CharTrackerTest, VendingAndStoreTimesAreTakenInTheCampAndKeptElsewhere) {
    // Both rounds use the same profile, managers and store item. Only isCamp differs, so it alone
    // decides which set of times reaches the file.
    for (bool camp : {false, true}) {
        SCOPED_TRACE(camp ? "camp" : "level");
        Engine::get().reset();
        // The second round's profile would otherwise restore the times saved by the first one over
        // its "old" values. The backup goes too, so that no earlier save is left to load.
        files::remove(SaveSystem::path());
        files::remove(SaveSystem::backupPath());
        CharTracker* p = createProfile([](CharTracker& c) {
            newPlayer(c);
            c.vendingTime1 = "old 1";
            c.vendingTime2 = "old 2";
            c.vendingTime3 = "old 3";
            c.storeItemTime1 = "old store";
        });
        GameObject* item = Engine::get().createObject("Store Item");
        item->AddComponent<ShopItemTimer>()->lastBuyTime = "new store";
        // The store time is taken from the timer on an object in this list, so the item has to be
        // entered here before the save.
        p->storeItems = {item};
        createManager<LevelManager>("Session")->isCamp = camp;
        createManager<VendingMachine>("Vend 1")->lastVendTime = "new 1";
        // An empty time is a value of its own, meaning no running timer. In the camp it must
        // replace "old 2" and not be skipped as missing.
        createManager<VendingMachine2>("Vend 2")->lastVendTime = "";
        createManager<VendingMachine3>("Vend 3")->lastVendTime = "new 3";

        p->SavePlayer();

        PlayerData file = savedData();
        EXPECT_EQ(*file.vendingTime1, camp ? "new 1" : "old 1");
        EXPECT_EQ(*file.vendingTime2, camp ? "" : "old 2");
        EXPECT_EQ(*file.vendingTime3, camp ? "new 3" : "old 3");
        EXPECT_EQ(*file.storeItemTime1, camp ? "new store" : "old store");
    }
}

TEST_F(CharTrackerTest, ListsFromTheFileAreNeverShorterThanTheNewPlayers) {
    // Built by hand, because a profile saved in the normal way would not contain short, empty and
    // absent lists side by side.
    PlayerData stored;
    stored.gunCodes = list({0, 1});      // short: the new player's entries 2 and 3 follow
    stored.charCodes = nullptr;          // absent: the new player's list stays
    stored.Levels = list({5, 6, 7, 8});  // longer: kept as it is
    stored.skinCodes = list({});         // empty: all new-player entries
    stored.bunnySkin = list({0, 1});     // same length: untouched, zeros and all
    stored.vendingTime1 = std::nullopt;  // a null text is no running timer
    // Encoded with the same schema as a real save, so the profile loads it by its usual path.
    auto bytes = nrbf::write(playerDataSchema(), stored.toRecord());
    ASSERT_TRUE(bytes);
    ASSERT_TRUE(files::writeAtomic(SaveSystem::path(), *bytes));

    CharTracker* p = createProfile();
    // The stored {0, 1} keeps its two entries, even the 0 where a new player has 1, and entries 2
    // and 3 of {1, 0, 0, 0} follow, giving {0, 1, 0, 0}. Only the values are compared, because
    // filling up may also change the list's capacity and change counter.
    EXPECT_EQ(std::vector<int>(p->unlockedGuns->begin(), p->unlockedGuns->end()),
              (std::vector<int>{0, 1, 0, 0}));
    EXPECT_EQ(*p->unlockedChars, *list({1, 0, 0}));
    EXPECT_EQ(*p->Levels, *list({5, 6, 7, 8}));
    EXPECT_EQ(std::vector<int>(p->skinCode->begin(), p->skinCode->end()),
              (std::vector<int>{0, 0, 0}));
    // The new player has {1, 0} here. With equal lengths the file wins entry by entry, and its 0
    // is not taken for a gap.
    EXPECT_EQ(*p->bunnySkin, *list({0, 1}));
    // Lists the file has no data for at all (null) keep the new player's.
    EXPECT_EQ(*p->charExp, *list({0, 0, 0}));
    EXPECT_EQ(p->vendingTime1, "");
    EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(CharTrackerTest, AFileTheRealRuntimeWroteIsRestored) {
    // The fixture is copied to the save path before the profile is created, since the creation
    // hook is what reads it.
    ASSERT_TRUE(files::writeAtomic(SaveSystem::path(),
                                   test::readWholeFile(test::nrbfFixturePath("midgame.data"))));
    CharTracker* p = createProfile();
    EXPECT_EQ(p->currentGems, 347);
    EXPECT_EQ(p->currentParts, 58);
    EXPECT_EQ(p->currentBuys, 3);
    EXPECT_EQ(p->tutorialCode, 1);
    // Longer than the new player's four entries, so nothing is filled up and the list keeps the
    // bookkeeping of the file: 62 entries in 64 slots, with the change counter at 71.
    EXPECT_EQ(p->unlockedGuns->size(), 62u);
    EXPECT_EQ(p->unlockedGuns->capacity(), 64u);
    EXPECT_EQ(p->unlockedGuns->version(), 71);
    // Eight slots with six in use and a change counter of 14. The two zeros at the end are spare
    // capacity, not levels.
    EXPECT_EQ(*p->Levels, IntList({7, 5, 1, 1, 2, 1, 0, 0}, 6, 14));
    // The text comes back exactly as stored, in its own date format, and is not rewritten on
    // loading.
    EXPECT_EQ(p->vendingTime2, "12/23/2026 8:01:44 AM");
    EXPECT_EQ(p->vendingTime3, "");
}

TEST_F(CharTrackerTest, ACopiedProfileNeverChangesTheOriginalsLists) {
    CharTracker* original = createProfile([](CharTracker& p) {
        newPlayer(p);
        p.moleSkin = p.bunnySkin;
    });
    // Cloning must give the copy its own lists. If only the pointers were copied, the two edits
    // below would reach the original as well.
    GameObject* copyObject = Instantiate(original->gameObject(), Vec3{});
    auto* copy = copyObject->GetComponent<CharTracker>();
    ASSERT_NE(copy, nullptr);
    copy->unlockedGuns->set(1, 1);
    copy->bunnySkin->add(1);
    EXPECT_EQ(*original->unlockedGuns, *list({1, 0, 0, 0}));
    // Still the two entries from newPlayer(), although the copy's list has grown to three.
    EXPECT_EQ(original->bunnySkin->size(), 2u);
    EXPECT_EQ(copy->moleSkin.get(), copy->bunnySkin.get()) << "shared lists stay shared";
}

}  // namespace
}  // namespace md
