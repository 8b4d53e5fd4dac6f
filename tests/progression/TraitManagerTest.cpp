// Traits: the effect of a trait as it is taken and on every fresh character afterwards, saving
// the taken trait, and the Raccoon's pocket money at each scene start.
#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "player/PlayerController.h"
#include "player/PlayerHealth.h"
#include "progression/CharTracker.h"
#include "progression/SaveSystem.h"
#include "progression/TraitManager.h"
#include "run/LevelManager.h"
#include "support/GameTest.h"

namespace md {
namespace {

class TraitManagerTest : public test::GameTest {
  protected:
    void SetUp() override {
        test::GameTest::SetUp();
        useTestAssets("progression/assets");
    }
    static void load(const std::string& scene) {
        std::string error;
        EXPECT_TRUE(Engine::get().loadSceneNow(scene, &error)) << error;
        frames(1);
    }
    // The scene with a hero of its own: the one before is gone, as after a run's last exit.
    static void freshHero(const std::string& scene) {
        // The frame after Destroy lets the old hero go before the scene loads, so that the scene's
        // own hero becomes the instance.
        if (PlayerController* p = PlayerController::instance.get()) Destroy(p->gameObject());
        frames(1);
        load(scene);
    }
    // The instance is looked up at each call, so after freshHero the same call reaches the new
    // hero. A scene with a hero must be loaded first.
    static PlayerController& player() { return *PlayerController::instance; }
};

TEST_F(TraitManagerTest, ATraitActsAsTakenAndAgainOnEveryFreshCharacter) {
    using Read = std::function<float(const PlayerController&)>;
    // One row is one stat of one trait. Each reader returns a float, so that flags and whole
    // numbers fit the same three columns as speeds and times.
    struct Case {
        const char* scene;
        int trait;
        Read read;
        float base, taken, fresh;  // the stat before, just after taking it, on the next hero
    };
    const Read speed = [](const PlayerController& p) { return p.moveSpeed; };
    const Read crit = [](const PlayerController& p) { return p.gunCrit1; };
    const Read critDamage = [](const PlayerController& p) { return p.critDmg1; };
    const Read dash = [](const PlayerController& p) { return p.dashLength; };
    const Read dashCooldown = [](const PlayerController& p) { return p.dashCooldown; };
    const Read invinc = [](const PlayerController& p) { return p.dashInvinc; };
    const Read ult = [](const PlayerController& p) { return p.ultLength; };
    const Read ultCooldown = [](const PlayerController& p) { return p.ultCooldown; };
    const Read decoy = [](const PlayerController& p) { return p.longerDecoy ? 1.0f : 0.0f; };
    const Read bonus = [](const PlayerController& p) { return float(p.playerHealthBonus); };
    // Maximum health is kept by PlayerHealth, so this reader ignores the player it is given.
    const Read maxHealth = [](const PlayerController&) {
        return float(PlayerHealth::instance->maxHealth);
    };
    // The taken and fresh columns may differ, as the step at the moment of taking is not always
    // the one a new hero gets. Critical damage goes from 0.5 to 0.65 when taken, a step of 0.15,
    // but the next hero starts at 0.75, a step of 0.25. The number alone does not name a trait
    // either: 4 leaves speed at 4 in "Level" and lengthens the ultimate from 6 to 8 in "Mole
    // Level".
    const Case cases[] = {
        {"Level", 1, speed, 4, 4.5f, 4.5f},
        {"Level", 2, crit, 0.1f, 0.15f, 0.15f},
        {"Level", 3, critDamage, 0.5f, 0.65f, 0.75f},
        {"Level", 4, speed, 4, 4, 4},
        {"Level", 6, dash, 0.5f, 1, 1},
        {"Level", 6, dashCooldown, 1, 1.4f, 1.4f},
        {"Level", 6, invinc, 0.5f, 0.9f, 1.2f},
        {"Mole Level", 1, speed, 4, 4.5f, 4.5f},
        {"Mole Level", 4, ult, 6, 8, 8},
        {"Mole Level", 3, speed, 4, 4, 4},
        {"Raccoon Level", 2, decoy, 0, 1, 1},
        {"Raccoon Level", 3, ultCooldown, 10, 7, 7},
        {"Raccoon Level", 5, bonus, 0, 1, 1},
        {"Raccoon Level", 5, maxHealth, 5, 6, 5},  // a level keeps the health it carries
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scene << " trait " << c.trait);
        Engine::get().reset();
        // The profile and its backup both go, so that a trait saved by the row before cannot be
        // read back and shift the base value.
        std::filesystem::remove(SaveSystem::path());
        std::filesystem::remove(SaveSystem::backupPath());
        load(c.scene);
        TraitManager* traits = TraitManager::instance.get();
        ASSERT_TRUE(traits);
        EXPECT_FLOAT_EQ(c.read(player()), c.base);
        traits->TakeTrait(c.trait);
        EXPECT_FLOAT_EQ(c.read(player()), c.taken);
        EXPECT_TRUE(traits->taken(c.trait));
        // Taking the trait again must not add its step twice: speed stays at 4.5 and does not
        // become 5.
        traits->TakeTrait(c.trait);
        EXPECT_FLOAT_EQ(c.read(player()), c.taken) << "a trait is taken once";

        freshHero(c.scene);
        // The manager is fetched again instead of using the earlier pointer, which belongs to the
        // scene before.
        ASSERT_TRUE(TraitManager::instance);
        EXPECT_TRUE(TraitManager::instance->taken(c.trait)) << "read back from the file";
        EXPECT_FLOAT_EQ(c.read(player()), c.fresh);
    }
}

TEST_F(TraitManagerTest, NumbersOutsideTheSixChangeNothing) {
    load("Level");
    TraitManager* traits = TraitManager::instance.get();
    ASSERT_TRUE(traits);
    // 0 and 7 are the neighbours of the valid range 1 to 6. ApplyStat is called directly too, so
    // it has to refuse them without relying on TakeTrait.
    for (int n : {0, 7, -1}) {
        traits->TakeTrait(n);
        traits->ApplyStat(n);
    }
    EXPECT_FLOAT_EQ(player().moveSpeed, 4);
    for (int n = 1; n <= TraitManager::kTraitCount; ++n) EXPECT_FALSE(traits->taken(n));
}

TEST_F(TraitManagerTest, TheRaccoonsFirstTraitAddsPocketMoneyAtEveryScene) {
    load("Raccoon Level");
    // This pointer is used across the loads below, which relies on the profile outliving a scene
    // change.
    CharTracker* profile = CharTracker::instance.get();
    ASSERT_TRUE(profile);
    EXPECT_EQ(LevelManager::instance->currentCoins, 0);
    TraitManager::instance->TakeTrait(1);
    EXPECT_EQ(LevelManager::instance->currentCoins, 50) << "at once";
    for (int scene = 0; scene < 2; ++scene) {
        // The carried coins are set anew before each load, so both rounds expect 7 + 50 = 57. A
        // bonus that piled up from scene to scene would show 107 in the second.
        profile->currentCoins = 7;  // what the last level handed over
        load("Raccoon Level");
        EXPECT_EQ(LevelManager::instance->currentCoins, 57);
    }
    // Another hero has no pocket money.
    freshHero("Level");
    EXPECT_EQ(LevelManager::instance->currentCoins, 0);
}

}  // namespace
}  // namespace md
