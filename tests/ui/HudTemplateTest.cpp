// The shipped HUD template in a small level: its elements are wired to the controller, and it is
// played as a player would, with the keyboard and the mouse.
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/MainQueue.h"
#include "engine/input/DesktopControls.h"
#include "engine/input/Input.h"
#include "engine/platform/services/Services.h"
#include "engine/ui/RectTransform.h"
#include "player/PlayerController.h"
#include "player/PlayerHealth.h"
#include "progression/SaveSystem.h"
#include "run/LevelManager.h"
#include "services/AdsManager.h"
#include "support/GameTest.h"
#include "ui/UIController.h"

namespace md {
namespace {

class HudTemplateTest : public test::GameTest {
  protected:
    void SetUp() override {
        test::GameTest::SetUp();
        MainQueue::clear();
        Input::reset();
        Input::setScreenSize(1280, 720);
        DesktopControls::get().setBindings(Bindings::defaults());
        std::string error;
        ASSERT_TRUE(Engine::get().loadSceneNow("test/HUD Level", &error)) << error;
        frames(1);
        ui = UIController::instance.get();
        ASSERT_NE(ui, nullptr);
    }
    void TearDown() override {
        Input::reset();
        test::GameTest::TearDown();
        services::uninstall();
        MainQueue::clear();
    }

    void step(const std::function<void()>& input = {}) {
        Input::beginFrame();
        if (input) input();
        frames(1);
    }
    void key(const char* name) {
        step([&] { Input::setKey(name, true); });
        step([&] { Input::setKey(name, false); });
    }
    // A left click in the middle of an element of the HUD.
    void click(const std::string& path) {
        GameObject* o = find("/HUD/" + path);
        ASSERT_NE(o, nullptr) << path;
        ASSERT_TRUE(o->activeInHierarchy()) << path;
        Vec2 at = o->GetComponent<RectTransform>()->screenPosition();
        Vec2 pixels{at.x, static_cast<float>(Input::screenHeight()) - at.y};
        step([&] {
            Input::setMousePosition(pixels);
            Input::setMouseButton(0, true);
        });
        step([&] { Input::setMouseButton(0, false); });
    }
    static GameObject* find(const std::string& path) {
        for (GameObject* o : Engine::get().objects())
            if (o && !o->pendingDestroy() && o->path() == path) return o;
        return nullptr;
    }
    void finishFade() {
        for (int i = 0; i < 600 && ui->fadeOutBlack; ++i) step();
        ASSERT_FALSE(ui->fadeOutBlack);
    }
    bool shown(const std::string& path) { return find("/HUD/" + path)->activeInHierarchy(); }

    UIController* ui = nullptr;
};

TEST_F(HudTemplateTest, EveryElementALevelUsesIsWired) {
    const std::pair<const char*, bool> wired[] = {
        {"healthSlider", bool(ui->healthSlider)},
        {"bossHealthSlider", bool(ui->bossHealthSlider)},
        {"expSlider", bool(ui->expSlider)},
        {"shieldSlider", bool(ui->shieldSlider)},
        {"ammo1", bool(ui->ammo1)},
        {"ammo2", bool(ui->ammo2)},
        {"bomb1", bool(ui->bomb1)},
        {"coins", bool(ui->coins)},
        {"gems", bool(ui->gems)},
        {"parts", bool(ui->parts)},
        {"healthText", bool(ui->healthText)},
        {"levelText", bool(ui->levelText)},
        {"charLvlText", bool(ui->charLvlText)},
        {"expPlusText", bool(ui->expPlusText)},
        {"partsPlusText", bool(ui->partsPlusText)},
        {"shieldText", bool(ui->shieldText)},
        {"autosaveText", bool(ui->autosaveText)},
        {"deathScreen", bool(ui->deathScreen)},
        {"pauseMenu", bool(ui->pauseMenu)},
        {"partsUI", bool(ui->partsUI)},
        {"timer", bool(ui->timer)},
        {"buffTimer", bool(ui->buffTimer)},
        {"ultTimer", bool(ui->ultTimer)},
        {"ultCooldown", bool(ui->ultCooldown)},
        {"dashTimer", bool(ui->dashTimer)},
        {"comboText", bool(ui->comboText)},
        {"comboNumber", bool(ui->comboNumber)},
        {"comboEXP", bool(ui->comboEXP)},
        {"bigAmmo", bool(ui->bigAmmo)},
        {"fadeScreen", bool(ui->fadeScreen)},
        {"Infinite", bool(ui->Infinite)},
        {"dualGun", bool(ui->dualGun)},
        {"Disabled", bool(ui->Disabled)},
        {"healthBar", bool(ui->healthBar)},
        {"Ult", bool(ui->Ult)},
        {"expBar", bool(ui->expBar)},
        {"shieldBar", bool(ui->shieldBar)},
        {"joyStick", bool(ui->joyStick)},
        {"joyStick2", bool(ui->joyStick2)},
        {"currentGun", bool(ui->currentGun)},
        {"nextGun", bool(ui->nextGun)},
        {"interactButton", bool(ui->interactButton)},
        {"switchGunButton", bool(ui->switchGunButton)},
        {"defaultButton", bool(ui->defaultButton)},
        {"grenadeButton", bool(ui->grenadeButton)},
        {"ultButton", bool(ui->ultButton)},
        {"ultButtonGlow", bool(ui->ultButtonGlow)},
        {"dashButton", bool(ui->dashButton)},
        {"pauseButton", bool(ui->pauseButton)},
        {"notEnoughWindow", bool(ui->notEnoughWindow)},
        {"noAdWindow", bool(ui->noAdWindow)},
        {"anim", bool(ui->anim)},
        {"adsScript", bool(ui->adsScript)},
        {"noDual", bool(ui->noDual)},
        {"noLoginWindow", bool(ui->noLoginWindow)},
    };
    for (const auto& [field, set] : wired) EXPECT_TRUE(set) << field;
    ASSERT_EQ(ui->reviveButtons.size(), 3u);
    for (const Ref<GameObject>& b : ui->reviveButtons) EXPECT_TRUE(b);
    // Hidden until something shows them: the shield row, the boss bar, the parts counter.
    for (const char* hidden :
         {"Stats Plate/Shield Slider", "Stats Plate/Shield Text", "Boss Bar",
          "Stats Plate/Parts Panel", "Interact Button", "Death Screen", "Pause Menu"})
        EXPECT_FALSE(shown(hidden)) << hidden;
    EXPECT_TRUE(shown("Fade")) << "a level starts black";
    EXPECT_EQ(ui->levelText->text, "Test Burrow  ·  Depth 1") << "the scene's own title";
}

TEST_F(HudTemplateTest, EscapeAndTheMousePauseAndResume) {
    finishFade();
    ASSERT_TRUE(shown("Pause Button"));
    key("escape");
    EXPECT_TRUE(ui->isPaused);
    EXPECT_TRUE(shown("Pause Menu"));
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_FALSE(shown("Pause Button"));
    key("escape");  // the pause button is hidden now: the key reaches Resume
    EXPECT_FALSE(ui->isPaused);
    EXPECT_FALSE(shown("Pause Menu"));
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_TRUE(shown("Pause Button"));

    click("Pause Button");
    EXPECT_TRUE(ui->isPaused);
    click("Pause Menu/Window/Resume");
    EXPECT_FALSE(ui->isPaused);
    EXPECT_TRUE(shown("Aim Stick"));

    click("Pause Button");
    click("Pause Menu/Window/Quit");
    EXPECT_FALSE(ui->isPaused);
    EXPECT_TRUE(ui->fadeToBlack);
}

// The death screen lists the ad first, then the first and the second gem revive, which is the
// order in which the revives are offered and taken away.
TEST_F(HudTemplateTest, TheDeathScreensGemButtonRevivesForThirty) {
    finishFade();
    LevelManager* session = LevelManager::instance.get();
    PlayerController* player = PlayerController::instance.get();
    ASSERT_TRUE(session && player);
    session->currentGems = 30;
    player->reviveCount = 2;
    EXPECT_EQ(ui->reviveButtons[1]->name, "Revive Gems 1");
    EXPECT_EQ(ui->reviveButtons[2]->name, "Revive Gems 2");
    ui->deathScreen->SetActive(true);
    click("Death Screen/Window/Revive Gems 1");
    EXPECT_EQ(session->currentGems, 0);
    EXPECT_EQ(player->reviveCount, 1);
    EXPECT_FALSE(shown("Death Screen"));
    EXPECT_EQ(ui->gems->text, "x0");
}

// A whole run's revives through the death screen: the first for 30 gems, the second for 50 (49
// are not enough), then none; each brings the player back a second later with full health.
TEST_F(HudTemplateTest, TheDeathScreenRevivesForThirtyThenFiftyGemsThenOffersNone) {
    finishFade();
    LevelManager* session = LevelManager::instance.get();
    PlayerController* player = PlayerController::instance.get();
    PlayerHealth* health = PlayerHealth::instance.get();
    ASSERT_TRUE(session && player && health);
    ASSERT_EQ(player->reviveCount, 2);
    auto die = [&] {
        while (health->currentHealth > 0) {
            health->invincCount = 0;
            health->DamagePlayer();
        }
        EXPECT_FALSE(shown("Aim Stick")) << "the controls go at once";
        frames(3 * 60 + 2);
        EXPECT_TRUE(shown("Death Screen"));
    };
    auto comesBack = [&] {
        EXPECT_FALSE(shown("Death Screen"));
        EXPECT_EQ(Time::timeScale(), 1);
        frames(62);
        EXPECT_EQ(health->currentHealth, health->maxHealth);
        EXPECT_TRUE(player->canMove);
        EXPECT_TRUE(shown("Aim Stick"));
        EXPECT_GT(health->invincCount, 2.5f);
        frames(4 * 60);  // out of the revive's invincibility
    };

    session->currentGems = 80;
    die();
    EXPECT_TRUE(shown("Death Screen/Window/Revive Gems 1"));
    EXPECT_FALSE(shown("Death Screen/Window/Revive Gems 2"));
    click("Death Screen/Window/Revive Gems 1");
    EXPECT_EQ(session->currentGems, 50);
    EXPECT_EQ(player->reviveCount, 1);
    comesBack();

    session->currentGems = 49;
    die();
    EXPECT_FALSE(shown("Death Screen/Window/Revive Gems 1"));
    EXPECT_TRUE(shown("Death Screen/Window/Revive Gems 2"));
    click("Death Screen/Window/Revive Gems 2");
    EXPECT_TRUE(shown("Not Enough"));
    EXPECT_TRUE(shown("Death Screen"));
    EXPECT_EQ(player->reviveCount, 1);
    click("Not Enough/Window/OK");
    EXPECT_FALSE(shown("Not Enough"));
    session->currentGems = 50;
    click("Death Screen/Window/Revive Gems 2");
    EXPECT_EQ(session->currentGems, 0);
    EXPECT_EQ(player->reviveCount, 0);
    auto saved = SaveSystem::readFile(SaveSystem::path(), nullptr);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->gems, 0) << "the spent gems are saved at once";
    comesBack();

    session->currentGems = 100;
    die();
    for (const char* option : {"Revive Ad", "Revive Gems 1", "Revive Gems 2"})
        EXPECT_FALSE(shown("Death Screen/Window/" + std::string(option))) << option;
    ui->confirmRevive();  // no revive is left: ignored
    EXPECT_EQ(session->currentGems, 100);
    EXPECT_TRUE(shown("Death Screen"));
    EXPECT_EQ(health->currentHealth, 0);
}

// The advertisement revive costs nothing and is granted only by a watched ad.
TEST_F(HudTemplateTest, AWatchedAdRevivesForNoGems) {
    finishFade();
    PlayerController* player = PlayerController::instance.get();
    PlayerHealth* health = PlayerHealth::instance.get();
    LevelManager::instance->currentGems = 7;
    while (health->currentHealth > 0) {
        health->invincCount = 0;
        health->DamagePlayer();
    }
    frames(3 * 60 + 2);
    click("Death Screen/Window/Revive Ad");
    frames(12);
    EXPECT_TRUE(shown("Ad Panel/Screen")) << "the ad is up";
    EXPECT_TRUE(shown("Death Screen")) << "no reward yet";
    frames(6 * 60);  // the offline ad's countdown
    EXPECT_TRUE(shown("Death Screen")) << "revived under the ad's panel";
    click("Ad Panel/Screen/Close");
    frames(12);
    EXPECT_FALSE(shown("Ad Panel/Screen"));
    EXPECT_FALSE(shown("Death Screen"));
    frames(60);  // back on its feet a second after the revive
    EXPECT_EQ(player->reviveCount, 1);
    EXPECT_EQ(LevelManager::instance->currentGems, 7);
    EXPECT_EQ(health->currentHealth, health->maxHealth);
    EXPECT_TRUE(player->canMove);
}

TEST_F(HudTemplateTest, HiddenControlsLeaveNothingOfTheInteractButtonOnScreen) {
    finishFade();
    GameObject* interact = find("/HUD/Interact Button");
    interact->SetActive(true);  // the player stands at something usable
    auto drawn = [&] {
        int n = 0;
        for (Image* image : interact->GetComponentsInChildren<Image>(true))
            if (image->enabled() && image->gameObject()->activeInHierarchy()) ++n;
        return n;
    };
    ASSERT_GT(drawn(), 0);
    ui->Pause();
    EXPECT_EQ(drawn(), 0);
    EXPECT_FALSE(ui->interactButton->interactable);
    ui->Resume();
    EXPECT_GT(drawn(), 0);
    EXPECT_TRUE(ui->interactButton->interactable);
}

TEST_F(HudTemplateTest, HideUIClearsTheScreenButLeavesTheInfiniteMarkersObject) {
    finishFade();
    ui->Infinite->gameObject()->SetActive(true);
    ui->HideUI();
    for (const char* gone : {"Stats Plate/Health Bar",
                             "Stats Plate/Health Bar/Health Text",
                             "Stats Plate",
                             "Stats Plate/Exp Plus",
                             "Stats Plate/Exp Bar/Exp Slider",
                             "Gun Panel/Ammo",
                             "Gun Panel/Ammo 2",
                             "Gun Panel",
                             "Grenade Button/Bombs",
                             "Stats Plate/Coins",
                             "Stats Plate/Gems",
                             "Move Stick",
                             "Aim Stick",
                             "Dash Button",
                             "Ult Timer/Ult",
                             "Ult Button",
                             "Grenade Button",
                             "Switch Button",
                             "Gun Panel/Current Gun",
                             "Gun Panel/Next Gun",
                             "Pause Button",
                             "Ult Timer",
                             "Ult Button/Ult Cooldown",
                             "Dash Button/Dash Timer"})
        EXPECT_FALSE(find("/HUD/" + std::string(gone))->activeSelf()) << gone;
    EXPECT_TRUE(ui->Infinite->gameObject()->activeSelf());
    EXPECT_FALSE(ui->Infinite->enabled());
}

TEST_F(HudTemplateTest, ACombosStepSwellsItsNumberAndALevelUpItsLabel) {
    finishFade();
    Transform& number = find("/HUD/Combo Number")->transform();
    Transform& level = find("/HUD/Stats Plate/Char Lvl")->transform();
    LevelManager::instance->AddCombo(5);
    frames(4);
    EXPECT_GT(number.localScale().x, 1.2f);
    frames(30);
    EXPECT_FLOAT_EQ(number.localScale().x, 1) << "back to its size";

    ui->anim->SetTrigger("Lvlup");
    frames(8);
    EXPECT_GT(level.localScale().x, 1.3f);
    frames(60);
    EXPECT_FLOAT_EQ(level.localScale().x, 1);
    EXPECT_NEAR(ui->charLvlText->color.b, 0x7a / 255.0f, 1e-3f) << "ends in its own gold";
}

}  // namespace
}  // namespace md
