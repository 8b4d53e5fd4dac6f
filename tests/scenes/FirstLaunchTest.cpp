// A first launch from an empty data folder, as a player on the desktop plays it: the language
// window, the title, the opening cutscene (watched, then walked into the crack), the tutorial and
// the camp, with the profile saved as having finished the tutorial; and the second start, which
// goes from the title straight on to the camp.
#include <gtest/gtest.h>

#include "enemies/EnemyController.h"
#include "engine/core/Engine.h"
#include "engine/core/MainQueue.h"
#include "engine/input/DesktopControls.h"
#include "engine/input/Input.h"
#include "engine/localization/Localization.h"
#include "engine/platform/Settings.h"
#include "engine/platform/services/OfflineAdvertising.h"
#include "engine/platform/services/Services.h"
#include "player/PlayerController.h"
#include "progression/SaveSystem.h"
#include "run/LevelManager.h"
#include "support/Exits.h"
#include "support/GameTest.h"
#include "support/Player.h"
#include "ui/TutorialController.h"
#include "world/LevelExit.h"

namespace md {
namespace {

using test::reach;
using test::scene;
using test::seconds;
using test::shown;
using test::step;

class FirstLaunchTest : public test::DesktopGameTest {
  protected:
    void SetUp() override {
        test::DesktopGameTest::SetUp();
        Settings::shared().deleteKey("langCode");
        Settings::shared().deleteKey("volume");
        Localization::shared().selectLocale(0);
    }
    void TearDown() override {
        Settings::shared().deleteKey("langCode");
        Localization::shared().selectLocale(0);
        test::DesktopGameTest::TearDown();
    }
    static std::optional<PlayerData> saved() {
        std::string error;
        return SaveSystem::readFile(SaveSystem::path(), &error);
    }
};

TEST_F(FirstLaunchTest, LanguageTitleCutsceneTutorialCampThenStraightToTheCamp) {
    ASSERT_FALSE(saved()) << "the data folder is not fresh";
    std::string error;
    ASSERT_TRUE(Engine::get().loadSceneNow("Title Scene", &error)) << error;
    step();
    ASSERT_TRUE(shown("/Language/Language Window"));
    ASSERT_TRUE(test::press("/Language/Language Window/Frame/English"));
    test::tap("e");
    ASSERT_TRUE(reach("Cutscene1", 3)) << "Start did not lead a new player to the cutscene";

    // The film plays to its end and hands the hero over; the player walks right, into the crack.
    seconds(10);
    ASSERT_TRUE(PlayerController::instance && PlayerController::instance->canMove);
    Input::beginFrame();
    Input::setKey("d", true);
    for (int i = 0; i < 8 * 60 && scene() == "Cutscene1"; ++i) {
        Input::beginFrame();
        Engine::get().frame(test::kFrame);
    }
    Input::setKey("d", false);
    ASSERT_EQ(scene(), "Tutorial") << "walking into the crack did not lead on to the tutorial";
    step();

    TutorialController* lesson = TutorialController::instance.get();
    ASSERT_TRUE(lesson);
    seconds(2);
    for (const Ref<GameObject>& e : std::vector<Ref<GameObject>>(lesson->enemies))
        if (e) e->GetComponent<EnemyController>()->DamageEnemy(100000);
    seconds(2 + TutorialController::kExitDelay + LevelExit::kClosedSeconds);
    LevelExit* exit = test::levelHatch();
    ASSERT_TRUE(exit && PlayerController::instance) << "the tutorial's exit did not open";
    PlayerController::instance->transform().setPosition(exit->transform().position());
    ASSERT_TRUE(reach("0", 8)) << "the tutorial's exit did not lead to the camp";
    seconds(1);
    auto profile = saved();
    ASSERT_TRUE(profile) << "no profile was saved";
    EXPECT_EQ(profile->tutorialDone, 1);
    EXPECT_EQ(Settings::shared().getInt("langCode"), 1);

    // The second start: no language window, and Start leads through the loading screen to the
    // camp.
    Engine::get().reset();
    ASSERT_TRUE(Engine::get().loadSceneNow("Title Scene", &error)) << error;
    step();
    EXPECT_FALSE(shown("/Language/Language Window"));
    test::tap("e");
    ASSERT_TRUE(reach("Loading", 3));
    ASSERT_TRUE(reach("0", 5));
}

}  // namespace
}  // namespace md
