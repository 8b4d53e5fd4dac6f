// Changing hero in the shipped camp as a player does: the selection screen at the camp's start,
// the walk up to a freed hero's stand, the interact key, and the hatch down into the first level,
// where the new hero arrives with the guns the old one carried and the profile still saving.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/MainQueue.h"
#include "engine/input/DesktopControls.h"
#include "engine/input/Input.h"
#include "engine/platform/services/OfflineAdvertising.h"
#include "engine/platform/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "player/PlayerController.h"
#include "progression/CharTracker.h"
#include "progression/CharacterSelector.h"
#include "progression/GunPickup.h"
#include "progression/SaveSystem.h"
#include "run/LevelManager.h"
#include "support/Exits.h"
#include "support/GameTest.h"
#include "support/MiniBosses.h"
#include "support/Player.h"
#include "ui/UIController.h"
#include "weapons/Gun.h"
#include "world/LevelExit.h"

namespace md {
namespace {

class CharacterRouteTest : public test::DesktopGameTest {
  protected:
    static void step() { test::step(); }
    static void seconds(double s) { test::seconds(s); }
    static void tap(const char* key) { test::tap(key); }
    static GameObject* find(const std::string& path) { return test::find(path); }
    static bool shown(const std::string& path) { return test::shown(path); }
    static void click(const std::string& path) { test::click(path); }
    static std::vector<std::string> guns() {
        std::vector<std::string> names;
        for (const Ref<Gun>& g : PlayerController::instance->availableGuns)
            names.push_back(g ? g->weaponName : "?");
        return names;
    }
};

TEST_F(CharacterRouteTest, AHeroChangedAtItsStandTakesTheGunsDownTheHatch) {
    std::string error;
    ASSERT_TRUE(Engine::get().loadSceneNow("0", &error)) << error;
    // This player has freed the Mole and found the Raccoon.
    ASSERT_TRUE(CharTracker::instance && CharTracker::instance->unlockedChars);
    CharTracker::instance->unlockedChars->set(1, 2);
    CharTracker::instance->unlockedChars->set(2, 1);
    step();

    // The selection screen greets the camp; keeping the Bunny closes it and hands back the
    // controls.
    ASSERT_TRUE(shown("/HUD/Select Screen"));
    EXPECT_FALSE(shown("/HUD/Select Screen/Window/Mole/Locked"));
    EXPECT_TRUE(shown("/HUD/Select Screen/Window/Raccoon/Locked"));
    seconds(1.5);
    EXPECT_FALSE(shown("/HUD/Pause Button")) << "the controls came back under the screen";
    click("/HUD/Select Screen/Window/Bunny");
    seconds(0.5);
    EXPECT_FALSE(shown("/HUD/Select Screen"));
    EXPECT_TRUE(shown("/HUD/Pause Button"));
    PlayerController* bunny = PlayerController::instance.get();
    ASSERT_TRUE(bunny && bunny->isBunny);

    // The stands: the Mole's can be taken, the Raccoon's only shows, the Bunny's is in play.
    GameObject* moleStand = find("/Stand Mole");
    ASSERT_TRUE(moleStand && moleStand->activeSelf());
    EXPECT_TRUE(moleStand->GetComponent<CharacterSelector>()->isAvailable);
    EXPECT_TRUE(shown("/Stand Raccoon"));
    EXPECT_FALSE(shown("/Stand Bunny"));
    EXPECT_FALSE(shown("/Stand Captain"));

    // Two guns picked up earlier in the camp ride along.
    for (const char* g : {"SMG", "Shotgun"}) {
        GunPickup* pickup =
            Resources::Load<GunPickup>(std::string("prefabs/Items/Weapon Pickups/") + g);
        ASSERT_TRUE(pickup && CharacterSelector::TransferGuns(pickup->theGun.get())) << g;
    }
    const std::vector<std::string> carried = guns();

    // Up to the Mole's stand with the keys, and the interact key.
    bunny->transform().setPosition(moleStand->transform().position() + Vec3(-3.5f, 0.6f, 0));
    Input::beginFrame();
    Input::setKey("d", true);
    for (int i = 0; i < 180 && !shown("/Stand Mole/Prompt"); ++i) step();
    Input::beginFrame();
    Input::setKey("d", false);
    step();
    ASSERT_TRUE(shown("/Stand Mole/Prompt")) << "the walk never reached the stand";
    ASSERT_TRUE(shown("/HUD/Interact Button"));
    tap("e");
    step();
    PlayerController* mole = PlayerController::instance.get();
    ASSERT_NE(mole, bunny);
    ASSERT_TRUE(mole->isMole);
    EXPECT_FALSE(shown("/Stand Mole"));
    EXPECT_TRUE(shown("/Stand Bunny"));
    std::vector<std::string> expected = carried;
    expected[0] = guns()[0];
    EXPECT_EQ(guns(), expected);

    // Down the hatch: the Mole arrives with its guns, and the profile it carries still saves.
    ASSERT_TRUE(LevelManager::instance);
    LevelExit* exit = test::levelHatch();
    ASSERT_TRUE(exit);
    seconds(LevelExit::kClosedSeconds + 0.1);
    mole->transform().setPosition(exit->transform().position());
    const int limit = static_cast<int>((LevelManager::instance->waitToLoad + 2) * 60);
    for (int i = 0; i < limit && Engine::get().activeSceneName() != "1"; ++i) step();
    ASSERT_EQ(Engine::get().activeSceneName(), "1");
    step();
    ASSERT_EQ(PlayerController::instance.get(), mole);
    EXPECT_EQ(guns(), expected);
    ASSERT_TRUE(CharTracker::instance);
    CharTracker::instance->SavePlayer();
    SaveSystem::flush();
    std::string readError;
    auto saved = SaveSystem::readFile(SaveSystem::path(), &readError);
    ASSERT_TRUE(saved) << readError;
    ASSERT_TRUE(saved->charCodes);
    EXPECT_EQ((*saved->charCodes)[1], 2);
}

// The selection screen: a locked hero refuses the click, a freed one takes the Bunny's place
// (without the Bunny's guns, the run not having started) and the controls come back.
TEST_F(CharacterRouteTest, TheSelectionScreenPlaysAFreedHeroAndRefusesALockedOne) {
    std::string error;
    ASSERT_TRUE(Engine::get().loadSceneNow("0", &error)) << error;
    CharTracker::instance->unlockedChars->set(1, 2);
    CharTracker::instance->unlockedChars->set(3, 1);
    step();
    seconds(1.5);
    PlayerController* bunny = PlayerController::instance.get();
    click("/HUD/Select Screen/Window/Captain");
    seconds(0.5);
    EXPECT_TRUE(shown("/HUD/Select Screen")) << "a locked hero closed the screen";
    EXPECT_EQ(PlayerController::instance.get(), bunny);

    click("/HUD/Select Screen/Window/Mole");
    seconds(0.5);
    EXPECT_FALSE(shown("/HUD/Select Screen"));
    EXPECT_TRUE(shown("/HUD/Pause Button"));
    ASSERT_TRUE(PlayerController::instance->isMole);
    EXPECT_EQ(PlayerController::instance->availableGuns.size(), 1u);
    EXPECT_TRUE(PlayerController::instance->canMove);
    EXPECT_FALSE(shown("/Stand Mole"));
    EXPECT_TRUE(shown("/Stand Bunny"));
    EXPECT_TRUE(shown("/Stand Captain"));
    ASSERT_TRUE(CharTracker::instance) << "the profile went with the Bunny";
}

}  // namespace
}  // namespace md
