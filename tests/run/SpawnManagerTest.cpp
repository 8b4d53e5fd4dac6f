// Enemy dens: the one spawn at the level start by the elite chance, and the den that opens when
// the player comes near and spawns its template until its time is up.
#include "engine/core/Engine.h"
#include "engine/core/SceneLoader.h"
#include "player/PlayerController.h"
#include "run/SpawnManager.h"
#include "support/GameTest.h"

namespace md {
namespace {

// Builds enemy dens in code, steps the game and counts the enemies that appear by their object
// names. den() gives each SpawnManager one common template, Mob, and one rare one, Elite; a test
// changes further fields such as realTime before it steps the first frame. count() then scans the
// engine's objects, so the results are read from the world and not from the den.
class SpawnManagerTest : public test::GameTest {
  protected:
    void SetUp() override {
        test::GameTest::SetUp();
        useTestAssets("run/assets");
    }
    SpawnManager* den(Vec3 at, bool normal, bool elite, int percent) {
        GameObject* o = Engine::get().createObject("Den");
        o->transform().setPosition(at);
        o->transform().setRotation(30);
        auto* d = o->AddComponent<SpawnManager>();
        d->spawnNormal = normal;
        d->spawnElite = elite;
        d->eliteSpawnPercent = percent;
        d->commonSpawn = {Resources::Load("Mob")};
        d->rareSpawn = {Resources::Load("Elite")};
        return d;
    }
    static std::size_t count(const std::string& name) {
        std::size_t n = 0;
        // The template itself can bear the name being counted, and a destroyed object can still be
        // in the list, so both are left out. The condition adds 1 or 0.
        for (GameObject* o : Engine::get().objects())
            n += o && !o->isTemplate() && !o->pendingDestroy() && o->name == name;
        return n;
    }
};

TEST_F(SpawnManagerTest, ADenThatDoesNotWaitSpawnsOnceByItsEliteChance) {
    // Chances of 0 and 100 take the luck out of the roll, so 20 dens give exact totals. Where the
    // elite roll succeeds but spawnElite is off, as in {true, false, 100}, the den falls back to a
    // Mob; where it fails and spawnNormal is off, as in {false, true, 0}, nothing comes.
    struct Case {
        bool normal, elite;
        int percent;
        std::size_t mobs, elites;  // out of 20 dens
    } cases[] = {
        {true, true, 100, 0, 20},  {true, true, 0, 20, 0},    {false, true, 0, 0, 0},
        {false, true, 100, 0, 20}, {true, false, 100, 20, 0}, {false, false, 100, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.normal << c.elite << c.percent);
        // Clears the dens and enemies of the case before, which count() would otherwise include.
        Engine::get().reset();
        for (int i = 0; i < 20; ++i) den({float(i), 0, 0}, c.normal, c.elite, c.percent);
        frames(1);
        EXPECT_EQ(count("Mob"), c.mobs);
        EXPECT_EQ(count("Elite"), c.elites);
        frames(120);
        EXPECT_EQ(count("Mob") + count("Elite"), c.mobs + c.elites) << "and never again";
    }
}

TEST_F(SpawnManagerTest, AnOpenedDenSpawnsItsTemplateEveryEightTenthsUntilItsTimeIsUp) {
    GameObject* player = Instantiate(Resources::Load("Player"), Vec3{0, 0, 0});
    ASSERT_TRUE(player);
    // At 8 units the den stays shut, and moving the player to 4 opens it. The elite chance of 100
    // makes the later count of Mobs telling: a roll would have given an Elite.
    SpawnManager* d = den({8, 0, 0}, true, true, 100);
    d->realTime = true;
    d->spawnTime = 2;
    frames(60);
    EXPECT_EQ(count("Mob") + count("Elite"), 0u) << "a waiting den spawns nothing at the start";
    EXPECT_FALSE(d->startTime);

    player->transform().setPosition({4, 0, 0});
    frames(1);
    EXPECT_TRUE(d->startTime);
    EXPECT_EQ(count("Mob"), 1u) << "the first at once, of the common kind whatever the chance";
    // Then at about 0.8, 1.6 and 2.4 s: the last one was scheduled before the time ran out.
    frames(60 * 5);
    EXPECT_EQ(count("Mob"), 4u);
    EXPECT_EQ(count("Elite"), 0u);
    EXPECT_FALSE(d->startTime);
    EXPECT_FALSE(d->realTime);
    frames(60 * 5);
    EXPECT_EQ(count("Mob"), 4u) << "a finished den stays shut";
}

TEST_F(SpawnManagerTest, ADenWithoutTemplatesSpawnsNothingAndSaysSoOnce) {
    SpawnManager* d = den({0, 0, 0}, true, false, 0);
    // den() has already filled the list, so it is emptied here, before the first frame.
    d->commonSpawn.clear();
    d->realTime = true;
    d->spawnTime = 2;
    Instantiate(Resources::Load("Player"), Vec3{1, 0, 0});
    // Three seconds outlast the spawn time of two, so a den that logged at every turn would be
    // caught by the count of one.
    frames(60 * 3);
    EXPECT_EQ(count("Mob"), 0u);
    EXPECT_EQ(loggedCount("no enemy template to spawn"), 1);
}

}  // namespace
}  // namespace md
