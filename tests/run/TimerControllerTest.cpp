// The run timer: the countdown of raids and defenses and what its end does (the exits, the
// enemies, the combo's experience), the dual-gun buff's clock and the buff and ultimate labels.
#include <functional>

#include "enemies/EnemyController.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/SceneLoader.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "player/PlayerController.h"
#include "progression/ExpManager.h"
#include "progression/Pickups.h"
#include "progression/SkinManager.h"
#include "run/LevelManager.h"
#include "run/TimerController.h"
#include "support/GameTest.h"
#include "ui/UIController.h"
#include "weapons/Gun.h"
#include "world/LevelExit.h"

namespace md {
namespace {

// Runs the run timer inside a level assembled in code and reads the outcome from the HUD labels,
// the exits and the experience list. enter() must come first in a test: it loads the named scene,
// creates the objects and steps two frames, and the scene's name matters because the countdown
// depends on it. Tests then change public fields and either step frames or call the timer's
// methods directly. Player, HUD, gun, skins and timer are reached through shared instance
// references, so a test that enters repeatedly resets the engine before each round, after which
// the fixture's raw pointers hold nothing usable until enter() sets them again.
class TimerTest : public test::GameTest {
  protected:
    // Enters an empty scene of this name and builds a level in it from the game's templates:
    // the HUD, a Bunny with its profile, the session, the experience manager and the timer with
    // its two (centred) exits.
    void enter(const std::string& scene, float timeLeft,
               const std::function<void(LevelManager&)>& setup = {}) {
        // The scene comes from the test data but the templates from the game, so the game's root
        // is kept here and put back once the scene has loaded and before the first
        // Resources::Load.
        const std::string game = Assets::root();
        useTestAssets("run/timer");
        std::string error;
        ASSERT_TRUE(Engine::get().loadSceneNow(scene, &error)) << error;
        Assets::setRoot(game);
        Instantiate(Resources::Load("prefabs/UI/HUD"));
        player = Instantiate(Resources::Load("prefabs/Player/Bunny"), Vec3{0, 0, 0});
        Instantiate(Resources::Load("prefabs/Profile"), &player->transform());
        session = Engine::get().createObject("Level Manager")->AddComponent<LevelManager>();
        session->spawnTime = 1000;
        // Runs before any frame is stepped, so that flags such as isRaid are in place for the
        // session's first frame.
        if (setup) setup(*session);
        exp = Engine::get().createObject("Exp Manager")->AddComponent<ExpManager>();
        GameObject* t = Engine::get().createObject("Timer");
        timer = t->AddComponent<TimerController>();
        timer->timeValue = timeLeft;
        timer->levelExit = exitAt({10, 0, 0});
        timer->bonusLevelExit = exitAt({-10, 0, 0});
        // These two frames already run the clock where the scene counts down, so later sums start
        // from 2/60 s and not from zero.
        frames(2);
        ASSERT_EQ(TimerController::instance.get(), timer);
        ASSERT_TRUE(PlayerController::instance && UIController::instance);
        // A Bunny far from its next level, so that experience only adds up.
        auto list = [](std::vector<std::int32_t> v) {
            return std::make_shared<IntList>(IntList::fromItems(std::move(v)));
        };
        // Entry 0 is the one gained() reads; starting from 0, it holds the whole amount paid. The
        // largest payment here is 140, far below the 100000 needed for a level.
        exp->charExp = list({0, 0, 0, 0, 0});
        exp->Levels = list({1, 1, 1, 1, 1});
        exp->maxExp = list({100000, 100000, 100000, 100000, 100000});
        exp->maxLvl = 30;
    }
    static GameObject* exitAt(Vec3 at) {
        GameObject* o = Engine::get().createObject("Exit");
        o->transform().setPosition(at);
        o->AddComponent<LevelExit>()->isCenter = true;
        // Starts switched off, so that an active exit later proves the timer opened it.
        o->SetActive(false);
        return o;
    }
    // The player walks over a dual-gun pickup.
    void takeDualBuff() {
        GameObject* o = Engine::get().createObject("Dual");
        o->setTag("Pickups");
        // Twenty units from the origin, so the player does not touch the pickup while its delay
        // passes. The player is sent back to the origin at the end, which lets a second call start
        // from the same position.
        o->transform().setPosition({0, 20, 0});
        o->AddComponent<BoxCollider2D>()->setIsTrigger(true);
        GameObject* body = Engine::get().createObject("Body");
        body->transform().SetParent(&o->transform(), false);
        auto* pickup = o->AddComponent<Pickups>();
        pickup->isDual = true;
        pickup->theBody = body;
        frames(10);  // past the pickup delay
        player->transform().setPosition({0, 20, 0});
        frames(3);
        player->transform().setPosition({0, 0, 0});
        frames(3);
    }
    PlayerController* p() const { return PlayerController::instance.get(); }
    UIController* ui() const { return UIController::instance.get(); }
    static std::string label(const Ref<Text>& t) { return t ? t->text : "<none>"; }
    // Looks at the label's own switch only; a hidden parent does not make this false.
    static bool shown(const Ref<Text>& t) { return t && t->gameObject()->activeSelf(); }
    int gained() const { return (*exp->charExp)[0]; }

    GameObject* player = nullptr;
    LevelManager* session = nullptr;
    ExpManager* exp = nullptr;
    TimerController* timer = nullptr;
};

TEST_F(TimerTest, WhenTheTimeRunsOutTheExitOpensAndTheComboIsPaidOnceWithTheLabelsBonus) {
    // The plain amount is 20 combo kills times an expBonus of 5, so 100. The buff adds 30 and the
    // skin 10: a defense with both shows 100 + 30 + 10 = 140. In the raid with the skin the label
    // stays at 100, yet 110 arrives.
    struct Case {
        const char* scene;
        bool raid, buff, skin;
        const char* shown;
        int gained;  // the experience manager applies its own bonus to the plain amount
    } cases[] = {
        {"Raid Test", true, true, false, "EXP +130", 130},
        {"Raid Test", true, false, true, "EXP +100", 110},  // a raid's label ignores the skin
        {"Defense Raid Test", false, false, true, "EXP +110", 110},
        {"Defense Raid Test", false, true, true, "EXP +140", 140},
        {"Defense Raid Test", false, false, false, "EXP +100", 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        Engine::get().reset();
        // Emptied so that the lookup after enter() finds only a manager this case's hero brought
        // along, not one from the round before.
        SkinManager::instance = {};
        enter(c.scene, 1, [&](LevelManager& m) {
            m.isRaid = c.raid;
            m.isDefense = !c.raid;
            m.expBonus = 5;
        });
        if (c.skin) {
            // The hero's own skin manager when it has one (its start hook takes the worn skin
            // from the profile), else one of our own, started before the skin is put on.
            SkinManager* skins = SkinManager::instance.get();
            if (!skins) {
                skins = Engine::get().createObject("Skins")->AddComponent<SkinManager>();
                frames(1);
            }
            skins->currentSkinCode = 2;
            SkinManager::instance = skins;
        }
        p()->expBuff = c.buff;
        session->comboCount = 20;
        EXPECT_TRUE(shown(ui()->timer));
        // One second less the two frames of enter() leaves about 0.97, and the label drops the
        // fraction.
        EXPECT_EQ(label(ui()->timer), "00:00");
        // With the two frames from enter() this makes 32 of the 60 frames in the second, so the
        // clock is still running.
        frames(30);
        EXPECT_TRUE(timer->timerGoing);
        if (!c.raid) {
            EXPECT_NEAR(timer->timeDiff, 32.0f / 60, 0.02f) << "a defense counts the time spent";
        }
        // Brings the total to 64 frames, just past the one second.
        frames(32);
        EXPECT_FALSE(timer->timerGoing);
        EXPECT_TRUE(timer->levelExit->activeSelf());
        EXPECT_EQ(label(ui()->comboEXP), c.shown);
        EXPECT_TRUE(shown(ui()->comboEXP));
        EXPECT_EQ(gained(), c.gained);
        frames(120);
        EXPECT_EQ(gained(), c.gained) << "paid once";
    }
}

TEST_F(TimerTest, OnlyTheCampAndScenesNamedAsRaidsCountDown) {
    enter("Level Test", 10, [](LevelManager& m) {
        m.isRaid = true;
        m.expBonus = 5;
    });
    session->comboCount = 20;
    // Two seconds pass, which would bring a running clock down to 8. The session is flagged as a
    // raid and has a combo to pay, so only the scene's name can be what holds the clock.
    frames(120);
    EXPECT_FLOAT_EQ(timer->timeValue, 10);
    EXPECT_EQ(timer->comboEXP, 0);
    EXPECT_FALSE(timer->levelExit->activeSelf());
}

TEST_F(TimerTest, TheEndKillsEveryEnemyAndKillsBeforeItCountTowardsTheCombo) {
    enter("Raid Test", 3, [](LevelManager& m) { m.isRaid = true; });
    auto slime = [] {
        // Far from the player at the origin, so that nothing but the test's own damage and the end
        // of the time kills them.
        GameObject* o = Instantiate(Resources::Load("prefabs/Enemies/Slime"), Vec3{30, 30, 0});
        return o->GetComponent<EnemyController>();
    };
    EnemyController* first = slime();
    EnemyController* second = slime();
    frames(2);
    first->DamageEnemy(first->health);
    frames(1);
    EXPECT_EQ(session->comboCount, 1) << "a kill in a raid counts while the clock runs";
    // Three full seconds on top of the frames already stepped, so the clock surely reaches its
    // end.
    frames(3 * 60);
    EXPECT_FALSE(timer->timerGoing);
    EXPECT_LE(second->health, 0) << "the end of the time killed it";
    EXPECT_EQ(session->comboCount, 1) << "the clock's own kills count nothing";
}

TEST_F(TimerTest, ThePlayerOnACentredExitWhenItOpensSteps4UnitsRight) {
    // The exits stand at x = 10 and x = -10. Starting at 9 or 11.9 the player is 1 or 1.9 units
    // from the first and moves by 4; at (-10.5, 1) it is about 1.1 from the second and moves to
    // -6.5; at 7 it is 3 units away and stays.
    struct Case {
        Vec3 at;
        float movedTo;
    } cases[] = {{{9, 0, 0}, 13}, {{11.9f, 0, 0}, 15.9f}, {{-10.5f, 1, 0}, -6.5f}, {{7, 0, 0}, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at.x);
        Engine::get().reset();
        enter("Raid Test", 100, [](LevelManager& m) { m.isRaid = true; });
        player->transform().setPosition(c.at);
        // Called directly, so the 100 seconds need not run out, and with no frame in between that
        // could move the player.
        timer->OpenExit();
        EXPECT_FLOAT_EQ(player->transform().position().x, c.movedTo);
    }
}

TEST_F(TimerTest, TheBonusExitOpensWithTheExitAboutFortyOneTimesInAHundred) {
    enter("Raid Test", 100, [](LevelManager& m) { m.isRaid = true; });
    int bonus = 0;
    for (int i = 0; i < 400; ++i) {
        // Switched off before each try, since an exit opened in an earlier round would otherwise
        // be counted again.
        timer->bonusLevelExit->SetActive(false);
        timer->OpenExit();
        bonus += timer->bonusLevelExit->activeSelf();
    }
    // At 41 in a hundred, 400 tries give about 164, with a standard deviation near 10. Both bounds
    // lie more than three deviations away, which leaves room for chance but not for a clearly
    // different rate.
    EXPECT_GT(bonus, 130);
    EXPECT_LT(bonus, 200);
}

TEST_F(TimerTest, TheBuffLabelShowsMinutesAndSecondsAndHidesBelowZero) {
    enter("Level Test", 100);
    // Fractions are cut, not rounded: 65.9 is one minute and 5 seconds. Zero whole seconds still
    // shows while time is left; only the value below zero hides the label.
    struct Case {
        float t;
        bool shown;
        const char* text;
    } cases[] = {{65.9f, true, "01:05"}, {0.5f, true, "00:00"}, {-0.2f, false, "00:00"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        timer->BuffTime(c.t);
        EXPECT_EQ(shown(ui()->buffTimer), c.shown);
        EXPECT_EQ(label(ui()->buffTimer), c.text);
    }

    // With the ultimate's timer up the label makes room below it.
    RectTransform* rect = ui()->buffTimer->gameObject()->GetComponent<RectTransform>();
    const Vec2 before = rect->anchoredPosition();
    EXPECT_FLOAT_EQ(timer->oldPosition2.y, before.y);
    p()->isUltActive = true;
    p()->ultCounter = 7.4f;
    frames(1);
    // Switches on the ultimate's timer and each of its parents up to the root, since one inactive
    // parent would keep it hidden.
    for (Transform* t = &ui()->ultTimer->transform(); t; t = t->parent())
        t->gameObject()->SetActive(true);
    EXPECT_TRUE(ui()->Ult->gameObject()->activeSelf());
    EXPECT_EQ(label(ui()->ultTimer), "00:07");
    timer->BuffTime(10);
    // The label sits 75 lower than its resting position, the one kept in oldPosition2.
    EXPECT_FLOAT_EQ(rect->anchoredPosition().y, before.y - 75);
}

// A second pickup while the buff runs only restarts its clock: the gun is strengthened once and
// gets its pierce budget back once, even when another gun has started since.
TEST_F(TimerTest, TheDualBuffTakenTwiceLeavesThePierceBudgetAsItWasOnceItEnds) {
    enter("Level Test", 100);
    Gun* gun = Gun::instance.get();
    ASSERT_TRUE(gun);
    // A piercing gun with a budget of 3 shows the effect in numbers: 6 while the buff runs, 12 if
    // a second pickup strengthened it again, and 3 once it is given back.
    gun->isPenetrate = true;
    gun->initBulletHealth = 3;
    takeDualBuff();
    ASSERT_TRUE(p()->isDual);
    EXPECT_FLOAT_EQ(gun->initBulletHealth, 6);
    takeDualBuff();
    EXPECT_FLOAT_EQ(gun->initBulletHealth, 6) << "a pickup during the buff strengthens nothing";
    EXPECT_TRUE(ui()->dualGun->gameObject()->activeSelf());
    EXPECT_TRUE(timer->buffTimer);

    GameObject* other = Engine::get().createObject("Other Gun");
    // From here Gun::instance is a different gun, so the budget can only return to the first one
    // if the buff remembers which gun it strengthened.
    Gun::instance = other->AddComponent<Gun>();
    p()->buffDuration = 0.1f;
    // The remaining 0.1 s is about 6 frames, so 10 are enough to end the buff but too few for the
    // half second after it.
    frames(10);
    EXPECT_FALSE(p()->isDual);
    EXPECT_FALSE(timer->buffTimer);
    EXPECT_FALSE(ui()->dualGun->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(gun->initBulletHealth, 3);
    frames(40);
    EXPECT_FLOAT_EQ(p()->buffDuration, 30) << "the clock is wound up again half a second later";
}

TEST_F(TimerTest, ALevelStartEndsARunningDualBuffAndGivesItsGunItsBudgetBack) {
    enter("Level Test", 100);
    Gun* gun = Gun::instance.get();
    ASSERT_TRUE(gun);
    gun->isPenetrate = true;
    gun->initBulletHealth = 3;
    takeDualBuff();
    ASSERT_FLOAT_EQ(gun->initBulletHealth, 6);
    // Called by hand on the same session while the buff still has time left, so it is this call
    // and not the buff's clock that ends it.
    session->Start();  // as the next level's session does
    EXPECT_FALSE(p()->isDual);
    EXPECT_FLOAT_EQ(gun->initBulletHealth, 3);
    // The remembered gun is let go as well, which leaves nothing to be given its budget back a
    // second time.
    EXPECT_FALSE(p()->dualBuffGun);
}

}  // namespace
}  // namespace md
