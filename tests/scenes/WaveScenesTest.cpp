// The raid, defense and rounds scenes played through: a player who cannot be hurt holds out for
// three minutes and each scene ends as its mode says; the story levels lead into them through
// their portals, and the dens of the story levels open when the player comes by.
#include <string>

#include "enemies/EnemyController.h"
#include "engine/core/Engine.h"
#include "player/PlayerController.h"
#include "player/PlayerHealth.h"
#include "progression/ExpManager.h"
#include "run/LevelManager.h"
#include "run/SpawnManager.h"
#include "run/TimerController.h"
#include "support/GameTest.h"
#include "ui/UIController.h"
#include "world/LevelExit.h"

namespace md {
namespace {

class WaveScenesTest : public test::GameTest {
  protected:
    void enter(const std::string& scene) {
        std::string error;
        ASSERT_TRUE(Engine::get().loadSceneNow(scene, &error)) << error;
        frames(2);
        ASSERT_TRUE(PlayerController::instance && PlayerHealth::instance && LevelManager::instance);
    }
    // One second of play by a player who cannot be hurt.
    static void hold(double secs) {
        for (int i = 0; i < secs * 60; ++i) {
            if (PlayerHealth* h = PlayerHealth::instance.get()) h->invincCount = 10;
            frames(1);
        }
    }
    static std::vector<EnemyController*> livingEnemies() {
        std::vector<EnemyController*> out;
        for (GameObject* o : FindGameObjectsWithTag("Enemy"))
            if (auto* e = o->GetComponent<EnemyController>(); e && e->health > 0) out.push_back(e);
        return out;
    }
    static GameObject* find(const std::string& path) {
        for (GameObject* o : Engine::get().objects())
            if (o && !o->pendingDestroy() && o->path() == path) return o;
        return nullptr;
    }
    static LevelExit* portal() {
        for (GameObject* o : Engine::get().objects())
            if (o && o->activeInHierarchy())
                if (auto* e = o->GetComponent<LevelExit>(); e && e->isBonus) return e;
        return nullptr;
    }
    // Steps into `exit` once it has opened and rides it to `next`.
    static bool ride(GameObject* exit, const std::string& next) {
        hold(LevelExit::kClosedSeconds + 0.2);
        PlayerController::instance->transform().setPosition(exit->transform().position());
        for (int i = 0; i < 60 * 10; ++i) {
            frames(1);
            if (Engine::get().activeSceneName() == next) return true;
        }
        return false;
    }
};

TEST_F(WaveScenesTest, TheRaidSendsWavesTillItsClockOpensTheExitAndPaysTheCombo) {
    enter("Raid Depth 1");
    TimerController* timer = TimerController::instance.get();
    LevelManager* session = LevelManager::instance.get();
    ASSERT_TRUE(timer);
    GameObject* exit = timer->levelExit.get();
    ASSERT_TRUE(exit);
    EXPECT_FALSE(exit->activeSelf());
    hold(1);
    EXPECT_GE(livingEnemies().size(), 8u) << "the first wave came on all four points";

    // The player shoots down a few; each kill counts towards the combo while the clock runs.
    int kills = 0;
    for (EnemyController* e : livingEnemies()) {
        if (kills == 5) break;
        e->DamageEnemy(e->health);
        ++kills;
    }
    hold(0.1);
    EXPECT_GE(session->comboCount, 5);
    const int combo = session->comboCount;

    hold(60);
    EXPECT_FALSE(exit->activeSelf());
    hold(95);  // past the 150 s of the clock
    EXPECT_FALSE(timer->timerGoing);
    EXPECT_TRUE(exit->activeSelf());
    EXPECT_TRUE(livingEnemies().empty()) << "every enemy fell when the time ran out";
    EXPECT_EQ(session->comboCount, combo) << "the clock's own kills count nothing";
    EXPECT_EQ(timer->comboEXP, combo * session->expBonus);
    EXPECT_TRUE(ride(exit, "2")) << "the raid's exit leads on to the next story level";
    for (const std::string& e : errors()) ADD_FAILURE() << "logged: " << e;
}

TEST_F(WaveScenesTest, TheDefenseWidensToFourGatesAndOpensItsExitWhenItsTimeIsUp) {
    enter("Defense Raid Depth 2");
    TimerController* timer = TimerController::instance.get();
    ASSERT_TRUE(timer && timer->levelExit);
    // The player clears the hall, then counts what comes through the gates in the next 12 s: two
    // waves, 6 s apart.
    auto clear = [&] {
        for (EnemyController* e : livingEnemies()) e->DamageEnemy(e->health);
    };
    auto cameIn = [&](double secs) {
        clear();
        hold(0.1);
        hold(secs);
        return livingEnemies().size();
    };
    hold(30);
    const std::size_t early = cameIn(12);  // one gate
    EXPECT_GT(early, 0u);
    hold(166 - 42.1);
    const std::size_t late = cameIn(12);  // three gates
    EXPECT_GE(late, 2 * early) << "later waves come through more gates";
    hold(3);
    EXPECT_GE(timer->timeDiff, 180.0f);
    EXPECT_TRUE(timer->timerGoing);
    hold(5);  // 185 s on the clock
    EXPECT_FALSE(timer->timerGoing) << "185 s on the clock";
    EXPECT_TRUE(timer->levelExit->activeSelf());
    EXPECT_GT(PlayerHealth::instance->currentHealth, 0);
    EXPECT_TRUE(ride(timer->levelExit.get(), "3"));
    for (const std::string& e : errors()) ADD_FAILURE() << "logged: " << e;
}

TEST_F(WaveScenesTest, TheRoundsEndWithTheGreatSkeletonTheRewardAndTheExit) {
    enter("Rounds Depth 3");
    LevelManager* session = LevelManager::instance.get();
    ExpManager* exp = ExpManager::instance.get();
    ASSERT_TRUE(exp);
    GameObject* exit = session->levelExit.get();
    ASSERT_TRUE(exit);
    EXPECT_FALSE(exit->activeSelf());
    bool sawElite = false;
    // The player kills whatever stands, a few seconds after it came.
    for (int s = 0; s < 180 && !exit->activeSelf(); s += 4) {
        hold(4);
        for (EnemyController* e : livingEnemies()) {
            sawElite = sawElite || e->raidElite;
            e->DamageEnemy(e->health);
        }
    }
    hold(2);
    EXPECT_EQ(session->roundsFinished(), 3);
    EXPECT_TRUE(sawElite) << "the last round is the elite";
    EXPECT_TRUE(exit->activeSelf());
    EXPECT_EQ(UIController::instance->comboEXP->text, "EXP +60");
    EXPECT_TRUE(ride(exit, "4")) << "the bone pit leads on down to the boss";
    for (const std::string& e : errors()) ADD_FAILURE() << "logged: " << e;
}

TEST_F(WaveScenesTest, EachStoryLevelsPortalLeadsToItsWaveScene) {
    const std::pair<const char*, const char*> routes[] = {
        {"1", "Raid Depth 1"}, {"2", "Defense Raid Depth 2"}, {"3", "Rounds Depth 3"}};
    for (const auto& [level, waves] : routes) {
        SCOPED_TRACE(level);
        Engine::get().reset();
        enter(level);
        LevelExit* gate = portal();
        ASSERT_TRUE(gate) << "no portal in level " << level;
        EXPECT_TRUE(ride(gate->gameObject(), waves));
    }
}

TEST_F(WaveScenesTest, TheDensOfTheBurrowOpenWhenThePlayerComesBy) {
    enter("1");
    SpawnManager* den = nullptr;
    for (GameObject* o : Engine::get().objects())
        if (o && (den = o->GetComponent<SpawnManager>())) break;
    ASSERT_TRUE(den);
    const std::size_t before = livingEnemies().size();
    hold(1);
    EXPECT_FALSE(den->startTime);
    PlayerController::instance->transform().setPosition(den->transform().position() +
                                                        Vec3(2, 0, 0));
    hold(4);
    EXPECT_FALSE(den->startTime) << "open, spawned, and finished";
    EXPECT_GE(livingEnemies().size(), before + 4) << "a den open for 3 s spawns at least four";
    EXPECT_TRUE(den->anim && den->anim->GetBool("isOpen"));
    for (const std::string& e : errors()) ADD_FAILURE() << "logged: " << e;
}

}  // namespace
}  // namespace md
