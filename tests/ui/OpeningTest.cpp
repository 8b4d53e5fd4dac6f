// The opening a new player goes through: the tutorial's two phases and its exit, which alone
// writes the tutorial as done into the profile, and the cutscene's skip, which mutes the sound
// until the film gives it back (at the player's own volume).
#include <gtest/gtest.h>

#include "enemies/EnemyController.h"
#include "engine/animation/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/MainQueue.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Button.h"
#include "player/CameraController.h"
#include "player/PlayerController.h"
#include "progression/SaveSystem.h"
#include "run/LevelManager.h"
#include "support/Exits.h"
#include "support/GameTest.h"
#include "support/Player.h"
#include "ui/CutsceneController.h"
#include "ui/GameSettings.h"
#include "ui/TutorialController.h"
#include "ui/UIController.h"
#include "world/LevelExit.h"

namespace md {
namespace {

using test::reach;
using test::seconds;
using test::shown;
using test::step;

class OpeningTest : public test::GameTest {
  protected:
    void SetUp() override {
        test::GameTest::SetUp();
        MainQueue::clear();
        Settings::shared().deleteKey("volume");
    }
    void TearDown() override {
        Settings::shared().deleteKey("volume");
        Audio::setMasterVolume(1);
        test::GameTest::TearDown();
        MainQueue::clear();
    }
    static void load(const char* name) {
        std::string error;
        ASSERT_TRUE(Engine::get().loadSceneNow(name, &error)) << error;
        step();
    }
    // As a shot would: enough damage to kill, then the death's removal.
    static void kill(int count) {
        TutorialController* t = TutorialController::instance.get();
        for (int i = 0; i < count; ++i) {
            GameObject* e = t->enemies[static_cast<std::size_t>(i)].get();
            ASSERT_TRUE(e);
            e->GetComponent<EnemyController>()->DamageEnemy(100000);
        }
        seconds(2);
    }
    static int savedTutorial() {
        std::string error;
        auto data = SaveSystem::readFile(SaveSystem::path(), &error);
        return data ? data->tutorialDone : -1;
    }
};

TEST_F(OpeningTest, TwoKillsStartTheSecondLessonAndTheLastEightEndIt) {
    ASSERT_NO_FATAL_FAILURE(load("Tutorial"));
    TutorialController* t = TutorialController::instance.get();
    ASSERT_TRUE(t);
    ASSERT_EQ(t->enemies.size(), 10u);
    EXPECT_TRUE(t->cantMove) << "the hero must wait for the first lesson";
    seconds(2);
    EXPECT_FALSE(t->cantMove) << "the lesson's animation let the hero go";
    UIController* ui = UIController::instance.get();
    ASSERT_TRUE(ui && ui->ultButton);
    ui->ultButton->interactable = false;

    ASSERT_NO_FATAL_FAILURE(kill(1));
    EXPECT_FALSE(t->startPhase2) << "nine left is still the first lesson";
    ASSERT_NO_FATAL_FAILURE(kill(1));
    EXPECT_TRUE(t->startPhase2);
    EXPECT_TRUE(t->anim->IsName("Lesson 2"));
    EXPECT_FALSE(ui->ultButton->interactable) << "the ultimate unlocks 6 s later, not at once";
    seconds(6);
    EXPECT_TRUE(ui->ultButton->interactable);

    ASSERT_NO_FATAL_FAILURE(kill(7));
    EXPECT_FALSE(t->lessonOver());
    EXPECT_EQ(LevelManager::instance->tutorialCode, 0);
    ASSERT_NO_FATAL_FAILURE(kill(1));
    EXPECT_TRUE(t->lessonOver());
    EXPECT_EQ(LevelManager::instance->tutorialCode, 1);
    EXPECT_TRUE(shown("/Tutorial/Canvas/Done"));
    EXPECT_FALSE(shown("/Tutorial/Canvas/Lesson"));
}

// The flag is the session's until the exit saves: a save before it (any other save of the
// profile) still writes the tutorial as not done, and the exit's save writes it done.
TEST_F(OpeningTest, TheTutorialFlagReachesTheProfileOnlyThroughTheExitsSave) {
    ASSERT_NO_FATAL_FAILURE(load("Tutorial"));
    TutorialController* t = TutorialController::instance.get();
    for (const Ref<GameObject>& e : std::vector<Ref<GameObject>>(t->enemies))
        e->GetComponent<EnemyController>()->DamageEnemy(100000);
    for (int i = 0; i < 600 && !t->lessonOver(); ++i) step();
    ASSERT_TRUE(t->lessonOver());
    EXPECT_NE(savedTutorial(), 1) << "ending the lesson wrote the flag by itself";
    seconds(TutorialController::kExitDelay - 0.2);
    EXPECT_FALSE(shown("/Tutorial Exit")) << "the exit opens 2 s after the lesson ends";
    seconds(0.3);
    ASSERT_TRUE(shown("/Tutorial Exit"));
    seconds(LevelExit::kClosedSeconds + 0.2);
    LevelExit* exit = test::levelHatch();
    ASSERT_TRUE(exit && PlayerController::instance);
    PlayerController::instance->transform().setPosition(exit->transform().position());
    step();
    step();
    EXPECT_TRUE(t->cantMove) << "the exit holds the hero";
    ASSERT_TRUE(reach("0", LevelManager::instance->waitToLoad + 2));
    EXPECT_EQ(savedTutorial(), 1);
}

// The player's comfort settings reach the game at once: with the hit flash off a hit enemy keeps
// its colour, with screen shake off the camera's shake is never asked for.
TEST_F(OpeningTest, HitFlashAndScreenShakeFollowTheirSettings) {
    ASSERT_NO_FATAL_FAILURE(load("Tutorial"));
    TutorialController* t = TutorialController::instance.get();
    CameraController* camera =
        PlayerController::instance
            ? PlayerController::instance->gameObject()->GetComponentInChildren<CameraController>()
            : nullptr;
    ASSERT_TRUE(camera && camera->anim);
    int i = 0;
    for (bool on : {false, true}) {
        SCOPED_TRACE(on);
        GameSettings::setHitFlash(on);
        GameSettings::setScreenShake(on);
        auto* enemy = t->enemies[static_cast<std::size_t>(i++)]->GetComponent<EnemyController>();
        enemy->theBody->color = Color::white();
        enemy->DamageEnemy(1);
        EXPECT_EQ(enemy->theBody->color == Color::red(), on);
        camera->anim->ResetTrigger("Shake");
        camera->camShake();
        EXPECT_EQ(camera->anim->IsTriggerSet("Shake"), on);
    }
    Settings::shared().deleteKey(GameSettings::kHitFlash);
    Settings::shared().deleteKey(GameSettings::kScreenShake);
}

TEST_F(OpeningTest, AnEmptyListNeverEndsTheLesson) {
    GameObject* o = Engine::get().createObject("Lesson");
    auto* t = o->AddComponent<TutorialController>();
    frames(30);
    EXPECT_FALSE(t->lessonOver());
    EXPECT_FALSE(t->startPhase2);
}

// The first skip silences everything and jumps to the end of the first part; the part's own
// ResetSound brings back the player's volume (0.4 here), not full volume.
TEST_F(OpeningTest, SkippingMutesUntilTheFilmGivesThePlayersVolumeBack) {
    Settings::shared().setFloat("volume", 0.4f);
    Audio::setMasterVolume(0.4f);
    ASSERT_NO_FATAL_FAILURE(load("Cutscene1"));
    auto* film = Engine::get().findObjectOfType<CutsceneController>();
    ASSERT_TRUE(film);
    seconds(1);
    ASSERT_TRUE(test::press("/Cutscene/Canvas/Skip 1"));
    EXPECT_EQ(Audio::masterVolume(), 0);
    step();
    EXPECT_GE(film->anim->normalizedTime(), 0.9f);
    EXPECT_EQ(Audio::masterVolume(), 0) << "the sound came back before the film's ResetSound";
    seconds(0.3);
    EXPECT_FLOAT_EQ(Audio::masterVolume(), 0.4f);
    seconds(0.2);
    ASSERT_TRUE(PlayerController::instance);
    EXPECT_TRUE(PlayerController::instance->canMove) << "the film handed the hero over";
    EXPECT_FALSE(shown("/Cutscene/Cameras")) << "the film's cameras still cover the hero's";
    ASSERT_TRUE(shown("/Cutscene/Canvas/Skip 2"));
    // A skip straight on to the tutorial while muted does not carry the silence into it.
    Audio::setMasterVolume(0);
    ASSERT_TRUE(test::press("/Cutscene/Canvas/Skip 2"));
    ASSERT_TRUE(reach("Tutorial", 1));
    EXPECT_FLOAT_EQ(Audio::masterVolume(), 0.4f);
}

}  // namespace
}  // namespace md
