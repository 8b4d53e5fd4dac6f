// Death and the revives end to end, in the game's own projectile room with the real HUD and
// avatar: the enemies kill the player, the death screen offers the revives, 30 and then 50 gems
// (or an advertisement watched to the end) bring the player back through the HUD's buttons, and
// once none is left the camp button ends the run.
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/MainQueue.h"
#include "engine/platform/services/OfflineAdvertising.h"
#include "engine/platform/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "player/PlayerController.h"
#include "player/PlayerHealth.h"
#include "run/LevelManager.h"
#include "support/GameTest.h"
#include "ui/UIController.h"

namespace md {
namespace {

class PlayerHealthReviveTest : public test::GameTest {
  protected:
    void SetUp() override {
        test::GameTest::SetUp();
        MainQueue::clear();
        services::AdvertisingConfig config;
        config.callbackDelay = 0;
        config.countdownSeconds = 0.5;
        services::install(nullptr, nullptr, std::make_unique<services::OfflineAdvertising>(config));
        std::string error;
        ASSERT_TRUE(Engine::get().loadSceneNow("test/Health Death", &error)) << error;
        frames(1);
        session = LevelManager::instance.get();
        player = PlayerController::instance.get();
        health = PlayerHealth::instance.get();
        ui = UIController::instance.get();
        ASSERT_TRUE(session && player && health && ui);
    }
    void TearDown() override {
        test::GameTest::TearDown();
        services::uninstall();
        MainQueue::clear();
    }

    static GameObject* find(const std::string& path) {
        for (GameObject* o : Engine::get().objects())
            if (o && !o->pendingDestroy() && o->path() == path) return o;
        return nullptr;
    }
    static GameObject* option(const std::string& name) {
        return find("/HUD/Death Screen/Window/" + name);
    }
    static bool shown(const std::string& path) {
        GameObject* o = find(path);
        return o && o->activeInHierarchy();
    }
    static void press(const std::string& name) {
        GameObject* o = option(name);
        ASSERT_NE(o, nullptr) << name;
        ASSERT_TRUE(o->activeInHierarchy()) << name << " is not on screen";
        o->GetComponent<Button>()->Press();
    }
    void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }
    // The death screen, three seconds after the killing hit.
    void awaitDeathScreen() {
        for (int i = 0; i < 400 && !shown("/HUD/Death Screen"); ++i) frames(1);
        ASSERT_TRUE(shown("/HUD/Death Screen"));
    }
    // Another death, dealt directly: one point left and a hit after the window.
    void dieAgain() {
        health->invincCount = 0;
        health->currentHealth = 1;
        health->DamagePlayer();
        ASSERT_EQ(health->currentHealth, 0);
        awaitDeathScreen();
    }
    void expectBackOnFeet() {
        seconds(1.05);
        EXPECT_EQ(health->currentHealth, health->maxHealth);
        EXPECT_EQ(ui->healthText->text,
                  std::to_string(health->maxHealth) + " / " + std::to_string(health->maxHealth));
        EXPECT_TRUE(player->canMove);
        EXPECT_GT(health->invincCount, 1.5f);
    }

    LevelManager* session = nullptr;
    PlayerController* player = nullptr;
    PlayerHealth* health = nullptr;
    UIController* ui = nullptr;
};

TEST_F(PlayerHealthReviveTest, GemsReviveTwiceAtThirtyThenFiftyAndTheCampButtonEndsTheRun) {
    // The room's shooters take the player's last point.
    for (int i = 0; i < 900 && health->currentHealth > 0; ++i) frames(1);
    ASSERT_EQ(health->currentHealth, 0) << "the enemies never landed a hit";
    EXPECT_FALSE(player->canMove);
    awaitDeathScreen();
    EXPECT_TRUE(shown("/HUD/Death Screen/Window/Revive Ad"));
    EXPECT_TRUE(shown("/HUD/Death Screen/Window/Revive Gems 1"));
    EXPECT_FALSE(shown("/HUD/Death Screen/Window/Revive Gems 2"));

    // One gem short: the window says so and nothing else changes.
    session->currentGems = 29;
    press("Revive Gems 1");
    EXPECT_TRUE(shown("/HUD/Not Enough"));
    EXPECT_TRUE(shown("/HUD/Death Screen"));
    EXPECT_EQ(player->reviveCount, 2);
    EXPECT_EQ(session->currentGems, 29);
    ui->closeWindow2();

    session->currentGems = 30;
    press("Revive Gems 1");
    EXPECT_EQ(session->currentGems, 0);
    EXPECT_EQ(player->reviveCount, 1);
    EXPECT_FALSE(shown("/HUD/Death Screen"));
    expectBackOnFeet();

    // The second revive costs 50 and is offered by the second gem button.
    dieAgain();
    EXPECT_FALSE(shown("/HUD/Death Screen/Window/Revive Gems 1"));
    EXPECT_TRUE(shown("/HUD/Death Screen/Window/Revive Gems 2"));
    session->currentGems = 49;
    press("Revive Gems 2");
    EXPECT_TRUE(shown("/HUD/Not Enough"));
    EXPECT_EQ(player->reviveCount, 1);
    ui->closeWindow2();
    session->currentGems = 50;
    press("Revive Gems 2");
    EXPECT_EQ(session->currentGems, 0);
    EXPECT_EQ(player->reviveCount, 0);
    expectBackOnFeet();

    // No revive left: only the way back to the camp.
    dieAgain();
    EXPECT_FALSE(shown("/HUD/Death Screen/Window/Revive Ad"));
    EXPECT_FALSE(shown("/HUD/Death Screen/Window/Revive Gems 1"));
    EXPECT_FALSE(shown("/HUD/Death Screen/Window/Revive Gems 2"));
    Ref<PlayerController> oldPlayer = player;
    press("Restart");
    frames(1);
    EXPECT_EQ(SceneManager::activeSceneName(), "0");
    EXPECT_FALSE(oldPlayer) << "the camp starts with a fresh player";
}

TEST_F(PlayerHealthReviveTest, AnAdWatchedToTheEndRevivesForNoGems) {
    frames(2);  // the first advertisement loads
    health->currentHealth = 1;
    health->invincCount = 0;
    health->DamagePlayer();
    awaitDeathScreen();
    session->currentGems = 100;
    press("Revive Ad");
    seconds(1);  // the advertisement's countdown
    ASSERT_TRUE(shown("/HUD/Ad Panel/Screen/Close"));
    find("/HUD/Ad Panel/Screen/Close")->GetComponent<Button>()->Press();
    frames(1);  // the reward, handed over as the panel goes
    EXPECT_FALSE(shown("/HUD/Death Screen"));
    EXPECT_EQ(player->reviveCount, 1);
    EXPECT_EQ(session->currentGems, 100);
    expectBackOnFeet();
}

}  // namespace
}  // namespace md
