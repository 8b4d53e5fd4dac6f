// The character menu's skin panel in the camp: a skin bought at exactly its price, too few gems,
// and an owned skin put on when chosen again.
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "player/PlayerController.h"
#include "progression/CharTracker.h"
#include "progression/SaveSystem.h"
#include "progression/SkinManager.h"
#include "run/LevelManager.h"
#include "support/GameTest.h"
#include "ui/SkillUnlock.h"
#include "ui/SkinSelector.h"
#include "ui/UIController.h"

namespace md {
namespace {

// Follows a skin from the press on its button to the save file: the lock, the gems, the look worn
// and the stored codes are all checked after each step. SetUp loads the camp, gives the hero a
// SkinManager with a default look and two skins, and builds the labels and buttons of the panel by
// hand. The tests act through choose() and buySkill() and read the outcome through lockOf() and
// saved(). Buttons are created in skillLvl order, so one number serves as child index, skin level
// and index into SkinManager::skins.
class SkinPanelTest : public test::GameTest {
  protected:
    void SetUp() override {
        test::GameTest::SetUp();
        std::string error;
        ASSERT_TRUE(Engine::get().loadSceneNow("0", &error)) << error;
        frames(1);
        ui = UIController::instance.get();
        PlayerController* hero = PlayerController::instance.get();
        ASSERT_TRUE(ui && hero && LevelManager::instance);

        // The Bunny with a default look and two skins, and a skin panel of two buttons.
        auto child = [](GameObject* parent, const char* name) {
            return Engine::get().createObject(name, &parent->transform());
        };
        GameObject* o = hero->gameObject();
        skins = o->AddComponent<SkinManager>();
        skins->isBunny = true;
        skins->defaultSkin = child(o, "Default");
        // Index 0 stays null because the default look has its own field; skin n can then be found
        // at index n without an offset.
        skins->skins = {nullptr, child(o, "Skin 1"), child(o, "Skin 2")};
        for (GameObject* look :
             {skins->defaultSkin.get(), skins->skins[1].get(), skins->skins[2].get()})
            look->AddComponent<SpriteRenderer>();
        // Only the default look starts active, so activeSelf on the three looks tells which one is
        // worn.
        skins->skins[1]->SetActive(false);
        skins->skins[2]->SetActive(false);

        GameObject* menu = ui->gameObject();
        auto label = [&](const char* name, const char* value) {
            Text* t = child(menu, name)->AddComponent<Text>();
            t->text = value;
            return Ref<Text>(t);
        };
        ui->cost2 = label("Cost 2", "Buy this skin?");
        // A prefix, not a whole text: the price is appended to it, so skin 1 reads "Gems: 30".
        ui->cost3 = label("Cost 3", "Gems: ");
        ui->skinActiveText = label("Skin Active", "You are wearing it.");
        ui->skinsMenu = child(menu, "Skins Menu");
        GameObject* panel = child(ui->skinsMenu.get(), "Bunny Skins");
        // Index 0 holds the Bunny's panel and index 1 the Mole's; the helpers below read index 0,
        // the hero's own.
        ui->characterSkin = {panel, child(ui->skinsMenu.get(), "Mole Skins"),
                             child(ui->skinsMenu.get(), "Raccoon Skins")};
        SkinSelector* selector = panel->AddComponent<SkinSelector>();
        for (int n = 0; n <= 2; ++n) {
            GameObject* b = child(panel, ("Skin " + std::to_string(n)).c_str());
            Button* button = b->AddComponent<Button>();
            SkillUnlock* unlock = b->AddComponent<SkillUnlock>();
            unlock->skillLvl = n;
            unlock->Cost = n == 0 ? 0 : 10 + 20 * n;  // skin 1: 30 gems, skin 2: 50
            // The lock hangs under its button, not under the panel, so the panel's child n is
            // still button n.
            unlock->Lock = child(b, "Lock");
            selector->skins.push_back(button);
        }
        // The new components get a frame to start before the panel is opened, and another to
        // settle after it.
        frames(1);
        ui->openBunnySkin();
        frames(1);
    }
    GameObject* lockOf(int n) {
        return ui->characterSkin[0]
            ->transform()
            .GetChild(n)
            ->gameObject()
            ->GetComponent<SkillUnlock>()
            ->Lock.get();
    }
    void choose(int n) {
        ui->characterSkin[0]
            ->transform()
            .GetChild(n)
            ->gameObject()
            ->GetComponent<Button>()
            ->Press();
    }
    // Reads the file from disk afresh, so a test sees what was really written and not what the
    // game holds in memory. The result is optional and is checked before use.
    static std::optional<PlayerData> saved() {
        return SaveSystem::readFile(SaveSystem::path(), nullptr);
    }
    UIController* ui = nullptr;
    SkinManager* skins = nullptr;
};

TEST_F(SkinPanelTest, ASkinBoughtAtItsPriceIsOwnedAndPutOnWhenChosenAgain) {
    EXPECT_FALSE(lockOf(0)->activeSelf()) << "the default look is always owned";
    EXPECT_TRUE(lockOf(1)->activeSelf());
    // Exactly the price of skin 1 (10 + 20 * 1), so the purchase must accept an equal amount and
    // leave 0.
    LevelManager::instance->currentGems = 30;

    choose(1);
    ASSERT_TRUE(ui->confirmWindow->activeSelf());
    EXPECT_EQ(ui->costText->text, "Buy this skin?");
    EXPECT_EQ(ui->skillInfo->text, "Gems: 30");
    ui->buySkill();
    EXPECT_EQ(LevelManager::instance->currentGems, 0);
    EXPECT_EQ(ui->gems->text, "x0");
    EXPECT_FALSE(lockOf(1)->activeSelf());
    EXPECT_FALSE(ui->confirmWindow->activeSelf());
    // Owned, not yet worn.
    EXPECT_TRUE(skins->defaultSkin->activeSelf());
    EXPECT_FALSE(skins->skins[1]->activeSelf());
    auto file = saved();
    ASSERT_TRUE(file && file->bunnySkin && file->skinCodes);
    // Entry 1 of bunnySkin marks skin 1 as owned, while skinCodes still holds 0, the default look:
    // buying and wearing are saved separately.
    EXPECT_EQ((*file->bunnySkin)[1], 1);
    EXPECT_EQ(file->gems, 0);
    EXPECT_EQ((*file->skinCodes)[0], 0);

    // The same press now takes the other path: the skin is owned, so it is put on without a
    // purchase and the second window opens.
    choose(1);
    EXPECT_TRUE(ui->confirmWindow2->activeSelf());
    EXPECT_EQ(ui->skillInfo3->text, "You are wearing it.");
    EXPECT_TRUE(skins->skins[1]->activeSelf());
    EXPECT_FALSE(skins->defaultSkin->activeSelf());
    // Read again, because the earlier copy was taken before the skin was put on.
    file = saved();
    ASSERT_TRUE(file && file->skinCodes);
    EXPECT_EQ((*file->skinCodes)[0], 1);
}

TEST_F(SkinPanelTest, TooFewGemsBuyNothing) {
    // One gem short of skin 2, which costs 10 + 20 * 2 = 50.
    LevelManager::instance->currentGems = 49;
    choose(2);
    ASSERT_TRUE(ui->confirmWindow->activeSelf());
    EXPECT_EQ(ui->skillInfo->text, "Gems: 50");
    ui->buySkill();
    EXPECT_TRUE(ui->notEnoughWindow->activeSelf());
    EXPECT_EQ(LevelManager::instance->currentGems, 49);
    EXPECT_TRUE(lockOf(2)->activeSelf());
    EXPECT_EQ((*skins->Bunny)[2], 0);
    EXPECT_EQ(skins->currentSkinCode, 0);
}

TEST_F(SkinPanelTest, AnotherCharactersSkinsCannotBeBoughtForTheHeroInPlay) {
    // SetUp leaves the Mole's panel empty, so it gets one skin button here; the hero stays the
    // Bunny.
    GameObject* moleSkin =
        Engine::get().createObject("Mole Skin 1", &ui->characterSkin[1]->transform());
    Button* button = moleSkin->AddComponent<Button>();
    moleSkin->AddComponent<SkillUnlock>()->skillLvl = 1;
    ui->characterSkin[1]->AddComponent<SkinSelector>()->skins = {button};
    frames(1);
    ui->openMoleSkin();
    EXPECT_TRUE(ui->characterSkin[1]->activeSelf());
    EXPECT_FALSE(ui->characterSkin[0]->activeSelf());
    EXPECT_FALSE(button->interactable);
    // Going back shows that the refusal belongs to the other character's panel and leaves the
    // hero's own buttons usable.
    ui->openBunnySkin();
    EXPECT_TRUE(ui->characterSkin[0]
                    ->transform()
                    .GetChild(1)
                    ->gameObject()
                    ->GetComponent<Button>()
                    ->interactable);
}

}  // namespace
}  // namespace md
