// The level session: the start hook in each scene mode, exit placement, the currencies, the
// combo, the parts panel, the wave and rounds cadence, and leaving a level.
#include <functional>

#include "allies/CompanionController.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/Random.h"
#include "engine/pathfinding/PathComponents.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "player/PlayerController.h"
#include "player/PlayerHealth.h"
#include "progression/CharTracker.h"
#include "progression/ContentManager.h"
#include "progression/ExpManager.h"
#include "progression/SaveSystem.h"
#include "run/LevelManager.h"
#include "run/TimerController.h"
#include "support/GameTest.h"
#include "ui/UIController.h"

namespace md {
namespace {

// Both colours are compared with the label's colour by EXPECT_EQ, so they have to equal the values
// the session sets at its tiers, down to the last digit.
constexpr Color kYellow{1, 0.92156863f, 0.015686275f, 1};
constexpr Color kRed{1, 0, 0, 1};

// Fixture for the session tests. A test usually calls start(), which loads a scene, lets the test
// change the session and runs one frame, and then reads the result back through the HUD labels,
// the spawned objects and the save file. A test that needs a clock calls timer() before start(),
// since the first wave is already out when start() returns.
class LevelManagerTest : public test::GameTest {
  protected:
    void SetUp() override {
        test::GameTest::SetUp();
        useTestAssets("run/assets");
    }

    // Loads a scene and lets `before` set the session up before its start hook runs.
    LevelManager* start(const std::string& scene,
                        const std::function<void(LevelManager&)>& before = {}) {
        std::string error;
        EXPECT_TRUE(Engine::get().loadSceneNow(scene, &error)) << error;
        LevelManager* session = Engine::get().findObjectOfType<LevelManager>();
        // A failed load is reported above but does not end the test, so the session may be null
        // here; `before` is then skipped and null is returned.
        if (session && before) before(*session);
        // This one frame runs the start hook, so whatever the session does at once (placing the
        // player, drawing the exit, the first wave) has happened when the caller gets the session.
        frames(1);
        return session;
    }
    // Matches the full path and returns the first hit, or null. Inactive objects are found too,
    // which the tests need for hidden HUD parts; objects already marked for destruction are passed
    // over.
    static GameObject* find(const std::string& path) {
        for (GameObject* o : Engine::get().objects())
            if (o && !o->pendingDestroy() && o->path() == path) return o;
        return nullptr;
    }
    // The label has to exist under /HUD and carry a Text, because the lookup is used without a
    // check; the same holds for the Button in clickable().
    static std::string text(const std::string& label) {
        return find("/HUD/" + label)->GetComponent<Text>()->text;
    }
    static bool clickable(const std::string& button) {
        return find("/HUD/" + button)->GetComponent<Button>()->enabled();
    }
    // Matches by name wherever the object sits in the scene. Templates are left out, so that a
    // template bearing the same name is not counted as a spawn, and so are objects waiting to be
    // destroyed.
    static std::vector<GameObject*> spawned(const std::string& name) {
        std::vector<GameObject*> out;
        for (GameObject* o : Engine::get().objects())
            if (o && !o->isTemplate() && !o->pendingDestroy() && o->name == name) out.push_back(o);
        return out;
    }
    // Call it after Engine::reset() and before start(): DontDestroyOnLoad carries the clock
    // through the scene load, and setting the instance by hand makes it available to the wave
    // spawned in the first frame.
    static GameObject* timer(float timeLeft) {
        GameObject* o = Engine::get().createObject("Timer");
        DontDestroyOnLoad(o);
        auto* t = o->AddComponent<TimerController>();
        t->timeValue = timeLeft;
        TimerController::instance = t;
        return o;
    }
    // Reaches the camera through the player's own reference and gives null when there is no player
    // or no camera object.
    static Camera* camera() {
        PlayerController* p = PlayerController::instance.get();
        GameObject* o = p ? p->mainCam.get() : nullptr;
        return o ? o->GetComponent<Camera>() : nullptr;
    }
    // Reads the count back from disk, not from the session; -1 means no readable file and so
    // differs from a saved count of 0.
    static int savedBuys() {
        auto data = SaveSystem::readFile(SaveSystem::path(), nullptr);
        return data ? data->buys : -1;
    }
};

TEST_F(LevelManagerTest, AStoryLevelStartsFromTheProfileWithTheComboHidden) {
    Physics2D::IgnoreLayerCollision(8, 7, true);  // left over from an earlier scene
    LevelManager* s = start("Level");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(LevelManager::instance.get(), s);
    // Coins, gems, parts and purchases come from the profile; keys and the tutorial flag are the
    // scene's own, the story flag the profile's.
    EXPECT_EQ(s->currentCoins, 7);
    EXPECT_EQ(s->currentGems, 3);
    EXPECT_EQ(s->currentParts, 2);
    EXPECT_EQ(s->currentBuys, 1);
    EXPECT_EQ(s->currentKeys, 4);
    EXPECT_EQ(s->tutorialCode, 1);
    EXPECT_EQ(s->storyCode, 1);

    PlayerController* player = PlayerController::instance.get();
    EXPECT_EQ(player->transform().position(), Vec3(0, 0, 0)) << "moved to the start point";
    EXPECT_TRUE(player->canMove);
    EXPECT_FALSE(player->isDual);
    EXPECT_EQ(player->buffDuration, 30.0f);

    EXPECT_EQ(text("Coins"), "x7");
    EXPECT_EQ(text("Gems"), "x3");
    EXPECT_EQ(text("Parts"), "x2");
    EXPECT_EQ(text("Ammo"), "x30");
    EXPECT_EQ(text("Bombs"), "x2");
    // The scene itself holds a count of 9, as the camp and raid tests show, so 0 here proves that
    // a story start clears it.
    EXPECT_EQ(s->comboCount, 0);
    EXPECT_EQ(text("Combo Number"), "0");
    for (const char* hidden : {"/HUD/Combo Text", "/HUD/Combo Number", "/HUD/Combo EXP"})
        EXPECT_FALSE(find(hidden)->activeSelf()) << hidden;
    EXPECT_TRUE(clickable("Grenade Button"));
    EXPECT_TRUE(clickable("Ult Button"));
    // The pair was set to ignore each other before the scene was loaded, so a false here can only
    // come from the start of the level.
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(8, 7)) << "restored at every start";
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(19, 8)) << "no defending companion";
    EXPECT_FLOAT_EQ(camera()->orthographicSize, 7.5f);

    PathGrid* grid = find("/Level Manager/Grid")->GetComponent<PathGrid>();
    EXPECT_EQ(grid->scans, 0) << "the grid is scanned a moment after the start";
    frames(1);
    EXPECT_EQ(grid->scans, 1);
}

TEST_F(LevelManagerTest, TheCampStartsTheRunWithoutCoinsAndWithTheCombatButtonsOff) {
    // Set before the load, so that the check below shows the camp's start turning this pair's
    // collisions back on.
    Physics2D::IgnoreLayerCollision(8, 15, true);
    LevelManager* s = start("0", [](LevelManager& m) { m.isCamp = true; });
    // The story level starts with 7 coins from the profile; the camp clears them in the session
    // and in the profile alike, while the 3 gems stay.
    EXPECT_EQ(s->currentCoins, 0);
    EXPECT_EQ(CharTracker::instance->currentCoins, 0);
    EXPECT_EQ(s->currentGems, 3);
    EXPECT_FALSE(clickable("Grenade Button"));
    EXPECT_FALSE(clickable("Ult Button"));
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(8, 15));
    EXPECT_EQ(s->comboCount, 9) << "the camp leaves the combo alone";
}

TEST_F(LevelManagerTest, CameraSizeFollowsTheArena) {
    // Size 6 is the camera's own; the shift is set beforehand to see whether it is reset.
    struct Case {
        bool boss, wide, tall;
        float size;
        bool reset;
    } cases[] = {
        {false, false, false, 7.5f, true}, {true, false, false, 9, false},
        {false, true, false, 10, false},   {true, true, false, 9, false},
        {false, false, true, 6, false},    {true, false, true, 9, false},
    };
    // The table also fixes which flag wins: boss together with wide or with tall gives 9, the same
    // as boss alone, and not the 10 or 6 of the other flag.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.boss << c.wide << c.tall);
        Engine::get().reset();
        start("Level", [&](LevelManager& m) {
            m.isBoss = c.boss;
            m.isWideBoss = c.wide;
            m.isTallBoss = c.tall;
            // Set before the start hook runs. With no arena flag the hook must clear it; with any
            // of the flags in the table it must still be true afterwards.
            camera()->GetComponent<Animator>()->SetBool("Shift", true);
        });
        EXPECT_FLOAT_EQ(camera()->orthographicSize, c.size);
        EXPECT_EQ(camera()->GetComponent<Animator>()->GetBool("Shift"), !c.reset);
    }
}

TEST_F(LevelManagerTest, CompanionsThatAreNotUnitsFollowThePlayerToTheDrawnStart) {
    // The companions have to exist before the session's start hook places them, so the scene is
    // loaded here and the first frame is run further down, once they are ready.
    ASSERT_TRUE(Engine::get().loadSceneNow("Level"));
    auto companion = [](const char* name, bool unit) {
        GameObject* o = Engine::get().createObject(name);
        o->setTag("Companion");
        // The object stays inactive while it is built, so its flags and position are in place
        // before the companion becomes active.
        o->SetActive(false);
        auto* c = o->AddComponent<CompanionController>();
        c->isUnit = unit;
        // A melee unit is never brought to the player's side, so only the start moves it.
        c->isCollide = unit;
        o->transform().setPosition({-5, -5});
        o->SetActive(true);
        return o;
    };
    GameObject* buddy = companion("Buddy", false);
    GameObject* unit = companion("Unit", true);
    LevelManager* s = Engine::get().findObjectOfType<LevelManager>();
    // A list with one entry makes the random draw certain: the start is "Far" at (20, 0), which
    // cannot be mistaken for the companions' own (-5, -5).
    s->randomStartPoint = {find("/Level Manager/Points/Far")};
    s->isDefense = true;
    frames(1);
    EXPECT_EQ(PlayerController::instance->transform().position(), Vec3(20, 0));
    EXPECT_EQ(buddy->transform().position(), Vec3(20, 0));
    EXPECT_EQ(unit->transform().position(), Vec3(-5, -5));
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(19, 8)) << "defenders collide";
}

TEST_F(LevelManagerTest, TheExitGivesWayToTheNextPointWhenTheDrawnOneIsUnderThePlayer) {
    // The player stands at the origin: "Near A" and "Near B" are within 3 units, "Far" is not.
    struct Case {
        std::vector<std::string> points;
        int drawn;
        std::string expected;
        float rotation;
    } cases[] = {
        {{"Near A"}, 0, "Near A", 15},  // the only point is used even though it is close
        {{"Near A", "Far", "Near B"}, 0, "Far", 30},
        {{"Near A", "Far", "Near B"}, 1, "Far", 30},
        // The last point gives way to the first, which is not tested again.
        {{"Near A", "Far", "Near B"}, 2, "Near A", 15},
    };
    // With three points, draw 0 lands on "Near A", which is too close, and moves on to "Far"; draw
    // 1 keeps "Far"; draw 2 lands on "Near B" and wraps round to "Near A", which is taken although
    // it is close too.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected + " from draw " + std::to_string(c.drawn));
        // A seed whose first draw over the points is the case's.
        std::uint64_t seed = 1;
        // Tries seeds upwards from 1 until the first draw over this many points gives the wanted
        // index. The upper bound of the range is the number of points, so the draws are the list's
        // indices.
        for (;; ++seed) {
            Random::seed(seed);
            if (Random::Range(0, static_cast<int>(c.points.size())) == c.drawn) break;
        }
        Engine::get().reset();
        start("Level", [&](LevelManager& m) {
            for (const std::string& p : c.points)
                m.randomEndPoint.push_back(find("/Level Manager/Points/" + p));
            // Seeded again because the search above has used up a draw. The choice of the exit
            // must be the first draw after this line; if the start hook drew another number
            // earlier, the seed would no longer lead to the case's point.
            Random::seed(seed);
        });
        std::vector<GameObject*> exits = spawned("Exit");
        ASSERT_EQ(exits.size(), 1u);
        GameObject* point = find("/Level Manager/Points/" + c.expected);
        EXPECT_EQ(exits[0]->transform().position(), point->transform().position());
        EXPECT_FLOAT_EQ(exits[0]->transform().rotation(), c.rotation);
    }
}

TEST_F(LevelManagerTest, ComboColoursMarkTheTiersAndAreNeverReset) {
    LevelManager* s = start("Level", [](LevelManager& m) { m.isRaid = true; });
    EXPECT_TRUE(find("/HUD/Combo Number")->activeSelf()) << "shown in raid scenes";
    EXPECT_EQ(s->comboCount, 9) << "raid scenes keep the designer's count";
    // Starting from 0 makes the steps land on the edges of the tiers: 99, 100, 199, 200, and then
    // 50 after the loss of 150.
    s->comboCount = 0;
    Animator* anim = find("/HUD/Anim")->GetComponent<Animator>();
    Text* number = find("/HUD/Combo Number")->GetComponent<Text>();
    // Taken before the first AddCombo, because the colour the scene was designed with cannot be
    // read back once a tier has replaced it.
    const Color designed = number->color;
    struct Step {
        int add, count;
        Color colour;
    } steps[] = {
        {99, 99, designed}, {1, 100, kYellow}, {99, 199, kYellow},
        {1, 200, kRed},     {-150, 50, kRed},  // falling back below 100 keeps the red
    };
    for (const Step& step : steps) {
        // Clears the trigger left by the previous step, so that the check at the end of the loop
        // proves this step set it again.
        anim->ResetTrigger("ComboUp");
        s->AddCombo(step.add);
        EXPECT_EQ(s->comboCount, step.count);
        EXPECT_EQ(text("Combo Number"), std::to_string(step.count));
        EXPECT_EQ(number->color, step.colour) << step.count;
        EXPECT_TRUE(anim->IsTriggerSet("ComboUp")) << "every combo step plays the HUD's bump";
    }
}

TEST_F(LevelManagerTest, TheTwentiethPurchaseUnlocksTheCharacterAndTheTwentyFirstIsNotSaved) {
    for (int entry : {0, 1}) {  // entry 1 of the character list: not found, found
        SCOPED_TRACE(entry);
        Engine::get().reset();
        // Both files go, so that the second pass cannot read purchases saved by the first one.
        files::remove(SaveSystem::path());
        files::remove(SaveSystem::backupPath());
        LevelManager* s = start("Level");
        auto* content = Engine::get().createObject("Content")->AddComponent<ContentManager>();
        // Session, profile and content manager work on one list, so an unlock written through the
        // content manager also shows in the record that is saved, which is checked further down.
        content->unlockedChars = CharTracker::instance->unlockedChars;  // shared, as at its start
        content->unlockedChars->set(1, entry);
        ContentManager::instance = content;
        while (s->currentBuys < 19) s->GetBuys();
        EXPECT_EQ(savedBuys(), 19) << "every purchase below 20 is saved";

        // The profile starts at 1 purchase and the loop above made 18 more, so this is the
        // twentieth.
        s->GetBuys();
        // With entry 0 the character is unlocked: the entry becomes 2, the message shows and the
        // save holds 20. With entry 1 nothing is unlocked or saved, and the file stays at 19.
        const bool unlocks = entry != 1;
        EXPECT_EQ((*content->unlockedChars)[1], unlocks ? 2 : 1);
        EXPECT_EQ(find("/Level Manager/Unlock Message")->activeSelf(), unlocks);
        EXPECT_EQ(savedBuys(), unlocks ? 20 : 19);
        if (unlocks) {
            auto data = SaveSystem::readFile(SaveSystem::path(), nullptr);
            EXPECT_EQ((*data->charCodes)[1], 2);
        }

        // The session still counts this purchase, so memory says 21 while the file keeps what the
        // previous purchase left there.
        s->GetBuys();
        EXPECT_EQ(s->currentBuys, 21);
        EXPECT_EQ(savedBuys(), unlocks ? 20 : 19) << "the 21st purchase is not saved";
    }
}

TEST_F(LevelManagerTest, ThePartsPanelStaysUpThreeSecondsAfterTheLastGain) {
    LevelManager* s = start("Level");
    GameObject* panel = find("/HUD/Parts Panel");
    s->GetParts(1);
    EXPECT_TRUE(panel->activeSelf());
    // Two seconds pass, so the hide set off by the first gain is due one second after the second
    // gain.
    frames(120);
    s->GetParts(2);
    // The first delayed hide comes 1 s later and finds the countdown still running.
    frames(90);
    EXPECT_TRUE(panel->activeSelf());
    // Starts at the 90 frames already run since the second gain. The limit of 600 ends the loop if
    // the panel stays up, and the check after it then fails.
    int hiddenAfter = 90;
    while (panel->activeSelf() && hiddenAfter < 600) {
        frames(1);
        ++hiddenAfter;
    }
    EXPECT_FALSE(panel->activeSelf());
    // Three seconds at 60 frames a second are 180 frames; the margin of 2 allows for the frame in
    // which the delayed call falls due.
    EXPECT_NEAR(hiddenAfter, 180, 2) << "frames from the second gain to the hide";
    // The profile brings 2 parts and the two gains add 1 and 2.
    EXPECT_EQ(s->currentParts, 5);
    auto data = SaveSystem::readFile(SaveSystem::path(), nullptr);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->parts, 5);
}

TEST_F(LevelManagerTest, PartsInTheCampAreSavedWithoutThePanel) {
    LevelManager* s = start("0", [](LevelManager& m) { m.isCamp = true; });
    s->GetParts(4);
    EXPECT_FALSE(find("/HUD/Parts Panel")->activeSelf());
    EXPECT_FALSE(s->IsInvoking("HidePartsUI"));
    auto data = SaveSystem::readFile(SaveSystem::path(), nullptr);
    ASSERT_TRUE(data);
    // The 2 parts of the profile and the 4 gained here.
    EXPECT_EQ(data->parts, 6);
}

TEST_F(LevelManagerTest, CoinsAndKeysAreNotSavedGemsAreAndSpendingStopsAtZero) {
    LevelManager* s = start("Level");
    s->GetCoins(5);
    s->GetKeys(2);
    EXPECT_EQ(s->currentCoins, 12);
    EXPECT_EQ(s->currentKeys, 6);
    // Checked before the gems are touched, because GetGems writes the file and would hide a save
    // made by the coins or keys.
    EXPECT_FALSE(files::exists(SaveSystem::path()));
    s->GetGems(10);
    EXPECT_EQ(text("Gems"), "x13");
    ASSERT_TRUE(files::exists(SaveSystem::path()));
    EXPECT_EQ(SaveSystem::readFile(SaveSystem::path(), nullptr)->gems, 13);
    // Spending more than is there is not refused: 12 coins less 100 end at 0, while 13 gems less 4
    // leave 9.
    s->SpendCoins(100);
    s->SpendGems(4);
    EXPECT_EQ(s->currentCoins, 0);
    EXPECT_EQ(s->currentGems, 9);
}

TEST_F(LevelManagerTest, RaidWavesFollowTheTimerAndBringAnEliteJustBeforeThirtySeconds) {
    struct Case {
        float timeLeft;
        bool elite;
    } cases[] = {{29.5f, true}, {30.0f, true}, {30.5f, false}, {29.0f, false}, {120, false}};
    // The cases probe both ends of the elite window: 30.0 and 29.5 seconds left bring an elite,
    // 30.5 is too early and 29.0 too late.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeLeft);
        Engine::get().reset();
        timer(c.timeLeft);
        start("Level", [](LevelManager& m) { m.isRaid = true; });
        // The first wave at once: a mob or a horde at the spawn point, with its rotation.
        const auto wave = spawned("Mob").size() + spawned("Horde").size();
        EXPECT_EQ(wave, 1u);
        EXPECT_EQ(spawned("Elite").size(), c.elite ? 1u : 0u);
        EXPECT_TRUE(spawned("Defender").empty());
    }

    // One wave every spawnTime seconds; none while the player is down or the time is up.
    auto waves = [] { return spawned("Mob").size() + spawned("Horde").size(); };
    // Carries on with the scene of the last case, 120 seconds on the clock and one wave out; five
    // more seconds bring two more waves.
    frames(5 * 60);
    EXPECT_EQ(waves(), 3u);
    PlayerHealth::instance->currentHealth = 0;
    frames(10 * 60);
    EXPECT_EQ(waves(), 3u);
    // Health is restored before the time is set to 0, so that the second quiet stretch is due to
    // the clock alone.
    PlayerHealth::instance->currentHealth = 1;
    TimerController::instance->timeValue = 0;
    frames(10 * 60);
    EXPECT_EQ(waves(), 3u);
}

TEST_F(LevelManagerTest, RaidWavesPutTheSameTemplateOnEveryPointAndHordesComeFourTimesInEleven) {
    timer(120);
    LevelManager* s = start("Level", [](LevelManager& m) {
        m.isRaid = true;
        m.spawnTime = 1;
        m.spawnPoints = {find("/Level Manager/Points/Spawn"),
                         find("/Level Manager/Points/Spawn 2")};
    });
    ASSERT_NE(s, nullptr);
    frames(110 * 61);  // a wave every second and a frame: about 110 waves
    const auto mobs = spawned("Mob"), hordes = spawned("Horde");
    // About 110 waves on two points make some 220 objects; the bound of 200 leaves room for a few
    // waves more or less.
    ASSERT_GE(mobs.size() + hordes.size(), 200u);
    EXPECT_EQ(mobs.size() % 2, 0u) << "a wave is one template on both points";
    // About 4 in 11 of the waves are hordes.
    EXPECT_GT(hordes.size(), (mobs.size() + hordes.size()) / 5);
    // 4 in 11 is about 0.36, so the limits of a fifth and a half leave wide room for chance over
    // this many waves.
    EXPECT_LT(hordes.size(), (mobs.size() + hordes.size()) / 2);
    for (GameObject* o : hordes)
        if (o->transform().position().x < 0) {
            // The spawn takes over the rotation of its point; the point with a negative x is the
            // one turned by 90 degrees.
            EXPECT_FLOAT_EQ(o->transform().rotation(), 90);
        }
}

TEST_F(LevelManagerTest, DefenseWavesWidenEachMinuteAndBringElitesJustAfterEachNewPoint) {
    struct Case {
        float elapsed;
        std::size_t mobs;
        bool elite;
    } cases[] = {{30, 1, false},  {60.5f, 2, true}, {61.0f, 2, false}, {120.5f, 3, true},
                 {150, 3, false}, {181, 4, true},   {182, 4, false}};
    // Each full minute adds a point: 30 s uses one, 60.5 s two, 120.5 s three and 181 s four. The
    // elite window is not equally wide each time: 61.0 s is already past it, while 181 s is still
    // inside.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.elapsed);
        Engine::get().reset();
        timer(300)->GetComponent<TimerController>()->timeDiff = c.elapsed;
        start("Level", [](LevelManager& m) {
            m.isDefense = true;
            // Long enough that no second wave falls into the five seconds watched here, so the
            // counts belong to the first wave.
            m.spawnTime = 100;
            // The scene's own points are replaced, so that exactly these four are used, in this
            // order.
            m.spawnPoints.clear();
            for (const char* p : {"Spawn", "Spawn 2", "Spawn 3", "Spawn 4"})
                m.spawnPoints.emplace_back(find(std::string("/Level Manager/Points/") + p));
        });
        EXPECT_EQ(spawned("Defender").size(), c.mobs);
        EXPECT_TRUE(spawned("Mob").empty() && spawned("Elite").empty()) << "no raid templates";
        // The two frame counts bracket the delay: after 298 frames the elites must still be
        // missing, and after 301 they must be there.
        frames(5 * 60 - 2);
        EXPECT_TRUE(spawned("Guard").empty()) << "the elites come 5 s after the wave";
        frames(3);
        // The elites do not follow the widening of the mobs: at 60.5 s two points get a mob, yet
        // all four get an elite.
        EXPECT_EQ(spawned("Guard").size(), c.elite ? 4u : 0u) << "an elite on every point";
        for (GameObject* guard : spawned("Guard"))
            if (guard->transform().position().x < 0) {
                EXPECT_FLOAT_EQ(guard->transform().rotation(), 90);
            }
    }
}

TEST_F(LevelManagerTest, AWaveFromAnEmptyTemplateListSpawnsNothingAndSaysSoOnce) {
    timer(120);
    start("Level", [](LevelManager& m) {
        m.isRaid = true;
        // Around ten waves are drawn in the ten seconds below, so a count of 1 shows that the
        // message is not repeated with each wave that finds its list empty.
        m.spawnTime = 1;
        m.raidMobs.clear();
        m.raidHordes.clear();
    });
    frames(10 * 60);
    EXPECT_TRUE(spawned("Mob").empty() && spawned("Horde").empty());
    EXPECT_EQ(loggedCount("raidMobs is empty"), 1);
    EXPECT_EQ(loggedCount("raidHordes is empty"), 1);
    EXPECT_EQ(loggedCount("defenseMobs is empty"), 0) << "a raid never uses it";
}

TEST_F(LevelManagerTest, ADefenseSceneWithFewerThanFourSpawnPointsDoesNotLoad) {
    std::string error;
    EXPECT_FALSE(Engine::get().loadSceneNow("Defense Raid Short", &error));
    // The error has to name both the scene and the field, so that whoever edits the scene can find
    // the place.
    EXPECT_NE(error.find("Defense Raid Short"), std::string::npos) << error;
    EXPECT_NE(error.find("spawnPoints"), std::string::npos) << error;
}

TEST_F(LevelManagerTest, ASingleRoundSpawnsTheEliteAndEndsWithTheRewardAndTheExit) {
    for (bool buff : {false, true}) {
        SCOPED_TRACE(buff);
        Engine::get().reset();
        GameObject* exit = nullptr;
        ExpManager* exp = nullptr;
        LevelManager* s = start("Level", [&](LevelManager& m) {
            m.isRounds = true;
            exp = Engine::get().createObject("Exp")->AddComponent<ExpManager>();
            exit = Engine::get().createObject("Round Exit");
            // Inactive from the outset, so that finding it active later shows the session opened
            // it.
            exit->SetActive(false);
            m.levelExit = exit;
            PlayerController::instance->expBuff = buff;
        });
        // A Bunny far from its next level, so that the reward only adds up.
        auto list = [](std::vector<std::int32_t> v) {
            // Each call makes a list of its own, so raising the experience cannot change the
            // levels or the limits.
            return std::make_shared<IntList>(IntList::fromItems(std::move(v)));
        };
        exp->charExp = list({0, 0, 0, 0, 0});
        exp->Levels = list({1, 1, 1, 1, 1});
        exp->maxExp = list({1000, 1000, 1000, 1000, 1000});
        exp->maxLvl = 30;
        // Selects the character that is rewarded; its experience is entry 0, the one read below.
        PlayerController::instance->isBunny = true;
        ASSERT_EQ(spawned("Elite").size(), 1u) << "the last round spawns an elite";
        EXPECT_TRUE(spawned("Mob").empty());
        EXPECT_EQ(spawned("Elite")[0]->transform().position(), Vec3(10, 0));
        // The enemies are collected three seconds after the spawn; the extra frame carries the
        // test past that moment.
        frames(3 * 60 + 1);
        ASSERT_EQ(s->enemies.size(), 1u) << "gathered after 3 s";
        EXPECT_FALSE(exit->activeSelf());

        // Destroying the one gathered enemy ends the round, and two frames are enough for the
        // session to notice and hand out the reward.
        Destroy(spawned("Elite")[0]);
        frames(2);
        EXPECT_EQ(s->roundsFinished(), 1);
        EXPECT_TRUE(exit->activeSelf());
        EXPECT_EQ(text("Combo EXP"), buff ? "EXP +13" : "EXP +10");
        EXPECT_TRUE(find("/HUD/Combo EXP")->activeSelf());
        // The label shows the bonus; the manager is handed the plain amount and scales it itself.
        EXPECT_EQ((*exp->charExp)[0], buff ? 13 : 10);

        // Long enough for another round to start or the reward to be paid again, if either could
        // happen.
        frames(20 * 60);
        EXPECT_TRUE(spawned("Elite").empty() && spawned("Mob").empty())
            << "no round after the last";
        EXPECT_EQ((*exp->charExp)[0], buff ? 13 : 10) << "the reward is given once";
    }
}

TEST_F(LevelManagerTest, ARoundEndsEvenWhenItsEnemiesAreGoneBeforeTheyAreGathered) {
    struct Case {
        const char* what;
        bool mobTemplates;
    } cases[] = {{"the mob dies at once", true}, {"no mob templates to draw from", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::get().reset();
        LevelManager* s = start("Level", [&](LevelManager& m) {
            m.isRounds = true;
            // With two rounds the first one spawns mobs and the elite is kept for the second, so
            // an elite on the scene marks the second round.
            m.totalRounds = 2;
            if (!c.mobTemplates) m.raidMobs.clear();
        });
        EXPECT_TRUE(spawned("Elite").empty());
        // Done within the three seconds before the enemies are gathered, so the session collects
        // an empty list. In the second case there is no mob to destroy and the list is empty
        // anyway.
        for (GameObject* mob : spawned("Mob")) Destroy(mob);
        frames(3 * 60 + 2);
        EXPECT_EQ(s->roundsFinished(), 1) << "an empty gathered round is over";
        EXPECT_TRUE(spawned("Elite").empty()) << "the pause between rounds";
        // The next round starts after a pause of two seconds; the spare frames keep the check
        // clear of the exact edge.
        frames(2 * 60 + 2);
        EXPECT_EQ(spawned("Elite").size(), 1u) << "the second and last round";
    }
}

TEST_F(LevelManagerTest, RoundsWaitWhileTheScreenIsFaded) {
    start("Level", [](LevelManager& m) {
        m.isRounds = true;
        UIController::instance->fadeScreen->gameObject()->SetActive(true);
    });
    UIController::instance->fadeOutBlack = false;  // the screen stays black
    // A second with the screen still faded, long enough to tell waiting apart from a start that is
    // merely a frame late.
    frames(60);
    EXPECT_TRUE(spawned("Elite").empty());
    UIController::instance->fadeScreen->gameObject()->SetActive(false);
    frames(1);
    EXPECT_EQ(spawned("Elite").size(), 1u);
}

TEST_F(LevelManagerTest, LeavingHandsCoinsAndHealthToTheProfileAndLoadsTheNextScene) {
    struct Case {
        bool bonus;
        std::vector<std::string> choices;
        std::string next;
    } cases[] = {
        {false, {}, "Next"},
        {false, {"Raid 1"}, "Raid 1"},
        {true, {"Bonus 1"}, "Bonus 1"},
        {true, {}, "Next"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.next);
        Engine::get().reset();
        // GetGems below writes the save, so the file of the previous case is removed to let each
        // case begin with the same 3 gems.
        files::remove(SaveSystem::path());
        GameObject* clock = timer(100);
        // The list that should not be used is filled with "Elsewhere", so drawing from the wrong
        // one would show in the scene name. A single entry makes the draw certain, and an empty
        // list leads to "Next".
        LevelManager* s = start("Level", [&](LevelManager& m) {
            (c.bonus ? m.bonusLevels : m.raidLevels) = c.choices;
            (c.bonus ? m.raidLevels : m.bonusLevels) = {"Elsewhere"};
        });
        s->GetCoins(5);
        s->GetGems(1);
        PlayerHealth::instance->currentHealth = 3;
        s->StartCoroutine(c.bonus ? s->BonusLevel() : s->LevelEnd());
        // The wait is bracketed: after 298 frames the old scene is still active, and 4 frames
        // later the next one has been loaded.
        frames(5 * 60 - 2);
        EXPECT_EQ(SceneManager::activeSceneName(), "Level") << "waits waitToLoad seconds";
        frames(4);
        EXPECT_EQ(SceneManager::activeSceneName(), c.next);
        // Looked up afresh after the load, as is the session below, because `s` belongs to the
        // scene that was left.
        CharTracker* profile = CharTracker::instance.get();
        ASSERT_NE(profile, nullptr) << "the profile travels with the player";
        // 7 coins from the profile and 5 gained; the gems are 3 and 1.
        EXPECT_EQ(profile->currentCoins, 12);
        EXPECT_EQ(profile->currentGems, 4);
        EXPECT_EQ(profile->currentHealth, 3);
        EXPECT_EQ(profile->maxHealth, 6);
        EXPECT_TRUE(clock->GetComponent<TimerController>()->timerGoing);
        EXPECT_EQ(LevelManager::instance->currentCoins, 12) << "the next session takes them";
    }
}

TEST_F(LevelManagerTest, RestartLeavesForTheCampWithAFreshPlayer) {
    LevelManager* s = start("Level");
    // Held as a Ref and not as a plain pointer, so that the test can still ask whether the object
    // exists after it has been destroyed.
    Ref<PlayerController> old = PlayerController::instance;
    // Restarting has to work from a stopped clock, and it has to set the clock going again, which
    // is checked after the frame.
    Time::setTimeScale(0);
    s->restart();
    frames(1);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(SceneManager::activeSceneName(), "0");
    EXPECT_FALSE(old.exists());
    // The old player is gone and an instance exists, so the camp has made a new one.
    EXPECT_TRUE(PlayerController::instance.exists());
}

}  // namespace
}  // namespace md
