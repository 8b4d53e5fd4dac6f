// Companions along the run, in the shipped levels: one called out at a stand with the interact
// key follows the player down the hatch into the next level and comes out at the player's start;
// a unit of the level stays behind; in the Warden's Crypt only the summoned glim goes on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "allies/CompanionController.h"
#include "engine/core/Engine.h"
#include "engine/core/MainQueue.h"
#include "engine/input/DesktopControls.h"
#include "engine/input/Input.h"
#include "player/PlayerController.h"
#include "player/PlayerHealth.h"
#include "progression/CharacterSelector.h"
#include "run/LevelManager.h"
#include "support/GameTest.h"
#include "support/Player.h"
#include "ui/UIController.h"

namespace md {
namespace {

class CompanionRouteTest : public test::DesktopGameTest {
  protected:
    void TearDown() override {
        Engine::get().reset();
        CompanionController::resetJumpLayers();
        test::DesktopGameTest::TearDown();
    }
    static void step() { test::step(); }
    static void tap(const char* key) { test::tap(key); }
    // The controls answer once the level has faded in.
    static void awaitFadeIn() {
        UIController* ui = UIController::instance.get();
        for (int i = 0; i < 600 && ui && ui->fadeOutBlack; ++i) step();
    }
    static std::vector<CompanionController*> companions(const std::string& name) {
        std::vector<CompanionController*> out;
        for (GameObject* o : Engine::get().objects())
            if (o && !o->isTemplate() && !o->isDormant() && !o->pendingDestroy() && o->name == name)
                if (auto* c = o->GetComponent<CompanionController>()) out.push_back(c);
        return out;
    }
    static CharacterSelector* stand(const std::string& name) {
        for (GameObject* o : Engine::get().objects())
            if (o && !o->isTemplate() && o->activeInHierarchy() && o->name == name)
                return o->GetComponent<CharacterSelector>();
        return nullptr;
    }
    // Leaves the level as its hatch does, and waits for the next scene to start.
    static void leaveLevel() {
        LevelManager* level = LevelManager::instance.get();
        ASSERT_TRUE(level);
        const std::string from = Engine::get().activeSceneName();
        PlayerHealth::instance->MakeInvincible(level->waitToLoad + 10);
        level->StartCoroutine(level->LevelEnd());
        // The session goes with its scene: the wait is reckoned before it does.
        const int budget = int((level->waitToLoad + 2) * 60);
        for (int i = 0; i < budget && Engine::get().activeSceneName() == from; ++i) step();
        frames(2);
    }
};

TEST_F(CompanionRouteTest, ACompanionCalledAtAStandFollowsIntoTheNextLevel) {
    struct Case {
        const char* scene;
        const char* stand;
        const char* companion;
        const char* next;
    };
    for (const Case& c :
         {Case{"1", "Pup Stand", "Pup", "2"}, Case{"2", "Badger Stand", "Badger", "3"}}) {
        SCOPED_TRACE(c.scene);
        Engine::get().reset();
        Input::reset();
        std::string error;
        ASSERT_TRUE(Engine::get().loadSceneNow(c.scene, &error)) << error;
        frames(2);
        awaitFadeIn();
        CharacterSelector* s = stand(c.stand);
        ASSERT_TRUE(s);
        ASSERT_TRUE(companions(c.companion).empty()) << "nobody has called it yet";
        GameObject* player = PlayerController::instance->gameObject();
        // Out of reach the key calls nothing; 2.5 units away it does.
        player->transform().setPosition(s->transform().position() + Vec3{5, 0, 0});
        frames(2);
        tap("e");
        EXPECT_TRUE(companions(c.companion).empty());
        player->transform().setPosition(s->transform().position() + Vec3{0, -1.5f, 0});
        frames(2);
        tap("e");
        frames(2);
        ASSERT_EQ(companions(c.companion).size(), 1u) << "the stand called its companion out";
        EXPECT_FALSE(s->gameObject()->activeSelf()) << "and went";
        Ref<CompanionController> hired = companions(c.companion)[0];

        leaveLevel();
        ASSERT_EQ(Engine::get().activeSceneName(), c.next);
        ASSERT_TRUE(hired) << "the companion came along";
        EXPECT_EQ(companions(c.companion).size(), 1u);
        const Vec3 at = hired->transform().position();
        const Vec3 me = PlayerController::instance->transform().position();
        EXPECT_LT((at - me).magnitude(), 2.f) << "it comes out by the player";
        if (std::string(c.scene) == "1") {
            EXPECT_TRUE(companions("Hedgehog").empty());
        }
    }
}

TEST_F(CompanionRouteTest, OnlyTheSummonedGlimGoesOnIntoTheWardensCrypt) {
    std::string error;
    ASSERT_TRUE(Engine::get().loadSceneNow("3", &error)) << error;
    frames(2);
    awaitFadeIn();
    ASSERT_EQ(companions("Glim").size(), 1u) << "the Bone Vault's companion";
    Ref<CompanionController> glim = companions("Glim")[0];
    EXPECT_TRUE(glim->playerSummon);
    CharacterSelector* s = stand("Boar Stand");
    ASSERT_TRUE(s);
    PlayerController::instance->transform().setPosition(s->transform().position() + Vec3{1, 0, 0});
    frames(2);
    tap("e");
    frames(2);
    ASSERT_EQ(companions("Boar").size(), 1u);
    Ref<CompanionController> boar = companions("Boar")[0];

    leaveLevel();
    ASSERT_EQ(Engine::get().activeSceneName(), "4");
    EXPECT_FALSE(boar) << "a hired companion stays out of the boss's lair";
    EXPECT_TRUE(glim) << "the summoned one goes on";
    frames(60);
    EXPECT_TRUE(glim);
}

}  // namespace
}  // namespace md
