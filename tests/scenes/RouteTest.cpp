// The run as a new player plays it, through the shipped scenes and the real HUD: the title's
// start button, the camp, its hatch, the first level, its hatch, the second level; and the camp's
// locker, where the character menu takes a trait. The player is
// driven by keys where a player would press them; what a player would see (the health bar, the
// death screen) and what the profile file keeps are checked at every stop.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "enemies/EnemyController.h"
#include "engine/core/Engine.h"
#include "engine/core/MainQueue.h"
#include "engine/core/SceneLoader.h"
#include "engine/input/DesktopControls.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/Settings.h"
#include "engine/platform/services/OfflineAdvertising.h"
#include "engine/platform/services/Services.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "player/CameraBounds.h"
#include "player/PlayerController.h"
#include "player/PlayerHealth.h"
#include "progression/CharTracker.h"
#include "progression/ContentManager.h"
#include "progression/ExpManager.h"
#include "progression/Locker.h"
#include "progression/SaveSystem.h"
#include "run/GameRules.h"
#include "run/LevelManager.h"
#include "support/Exits.h"
#include "support/GameTest.h"
#include "support/MiniBosses.h"
#include "support/Player.h"
#include "ui/UIController.h"
#include "world/LevelExit.h"

namespace md {
namespace {

class RouteTest : public test::DesktopGameTest {
  protected:
    RouteTest() { advertising.countdownSeconds = 0.5; }

    static void step() { test::step(); }
    static void seconds(double s) { test::seconds(s); }
    // A key pressed for two frames, then let go, as a quick player's tap.
    static void tap(const char* key) { test::tap(key); }
    static std::string scene() { return test::scene(); }
    // Steps until the active scene is `name`, at most `limit` seconds.
    static bool reach(const std::string& name, double limit) { return test::reach(name, limit); }
    static GameObject* find(const std::string& path) { return test::find(path); }
    static bool shown(const std::string& path) { return test::shown(path); }
    static void press(const std::string& path) {
        ASSERT_TRUE(test::press(path)) << path << " is not on screen";
    }
    // A mouse click on an on-screen button, as a player in a window makes it.
    static void click(const std::string& path) { test::click(path); }
    static std::optional<PlayerData> savedProfile() {
        std::string error;
        auto data = SaveSystem::readFile(SaveSystem::path(), &error);
        EXPECT_TRUE(data) << error;
        return data;
    }
    // The player waits for the scene's fade-in (the controls come back with it).
    static void awaitFadeIn() {
        UIController* ui = UIController::instance.get();
        for (int i = 0; i < 600 && ui && ui->fadeOutBlack; ++i) step();
    }
    // Walks into the scene's exit once it opens and rides it down to `next`.
    static void takeTheHatchTo(const std::string& next) {
        if (test::defeatMiniBosses() > 0) step();
        LevelExit* exit = test::levelHatch();
        ASSERT_TRUE(exit) << "no exit in \"" << scene() << "\"";
        seconds(LevelExit::kClosedSeconds + 0.1);
        PlayerController::instance->transform().setPosition(exit->transform().position());
        ASSERT_TRUE(reach(next, LevelManager::instance->waitToLoad + 2))
            << "the exit of \"" << scene() << "\" did not lead to \"" << next << "\"";
        step();
    }

    // What the HUD shows of the player's health matches the player's own values.
    static void expectHealthBarFollows(const char* when) {
        SCOPED_TRACE(when);
        PlayerHealth* health = PlayerHealth::instance.get();
        UIController* ui = UIController::instance.get();
        ASSERT_TRUE(health && ui);
        EXPECT_EQ(ui->healthSlider->maxValue(), health->maxHealth);
        EXPECT_EQ(ui->healthSlider->value(), health->currentHealth);
        EXPECT_EQ(ui->healthText->text, std::to_string(health->currentHealth) + " / " +
                                            std::to_string(health->maxHealth));
    }

    // What a shot cannot be fired from inside: everything but the companions about the player
    // and their detection circles.
    static constexpr std::uint32_t kSolidGround =
        Physics2D::DefaultRaycastLayers &
        ~((1u << rules::kCompanionLayer) | (1u << rules::kCompanionSenseLayer));
    // An enemy's aimed shot, fired from a little way off, takes one point at once.
    static void expectAShotHurts(const char* where) {
        SCOPED_TRACE(where);
        PlayerHealth* health = PlayerHealth::instance.get();
        PlayerController* player = PlayerController::instance.get();
        ASSERT_TRUE(health && player);
        health->invincCount = 0;
        // The companions that came along stay out of the shot's way: it is the player's hit.
        for (GameObject* o : Engine::get().objects())
            if (o && !o->isTemplate() && o->CompareTag("Companion")) Destroy(o);
        step();  // the invincibility's end lets the enemies' attacks through again
        const int before = health->currentHealth;
        GameObject* orb = Resources::Load("prefabs/Enemies/Shared/EnemyOrb");
        ASSERT_TRUE(orb);
        // Fired from open floor beside the player: which start the level drew decides where
        // the dirt is.
        Vec3 from = player->transform().position() + Vec3(-1.2f, 0, 0);
        for (Vec3 side : {Vec3(-1.2f, 0, 0), Vec3(1.2f, 0, 0), Vec3(0, 1.2f, 0), Vec3(0, -1.2f, 0)})
            if (!Physics2D::OverlapCircle((player->transform().position() + side).xy(), 0.3f,
                                          kSolidGround)) {
                from = player->transform().position() + side;
                break;
            }
        Instantiate(orb, from, 0);
        for (int i = 0; i < 60 && health->currentHealth == before; ++i) step();
        EXPECT_EQ(health->currentHealth, before - 1) << "the shot went through the player";
    }
};

TEST_F(RouteTest, TitleCampHatchLevelOneHatchLevelTwo) {
    std::string error;
    Settings::shared().setInt("langCode", 1);  // chosen at an earlier start
    ASSERT_TRUE(Engine::get().loadSceneNow("Title Scene", &error)) << error;
    step();
    // A player who has finished the tutorial.
    ASSERT_TRUE(CharTracker::instance);
    CharTracker::instance->tutorialCode = 1;
    ASSERT_TRUE(SaveSystem::SaveProgress(*CharTracker::instance));

    tap("e");  // the title's start button
    // Through the fade (2 s) and the loading screen.
    ASSERT_TRUE(reach("0", 5)) << "the start button did not lead to the camp";
    step();
    awaitFadeIn();
    expectHealthBarFollows("the camp");

    takeTheHatchTo("1");
    PlayerHealth* health = PlayerHealth::instance.get();
    PlayerController* player = PlayerController::instance.get();
    ASSERT_TRUE(health && player);
    expectHealthBarFollows("arrived in level 1");
    awaitFadeIn();
    expectAShotHurts("level 1");
    expectHealthBarFollows("hit in level 1");
    ASSERT_TRUE(savedProfile());
    EXPECT_EQ(savedProfile()->tutorialDone, 1) << "the camp's exit saved the tutorial as not done";

    // The ultimate key starts the hero's ultimate; once it is over, the request is gone and the
    // next dash ends at the walking speed again.
    tap("f");
    step();
    EXPECT_GT(player->ultCounter, 0) << "the ultimate did not start";
    seconds(player->ultLength + 0.1);
    EXPECT_FALSE(player->isUltActive) << "the ultimate never ended";
    EXPECT_GT(player->ultCoolCounter, 0) << "no cooldown after the ultimate";
    health->invincCount = 0;
    tap("space");
    EXPECT_GT(player->dashCounter, 0) << "the dash did not start";
    seconds(player->dashLength + 0.2);
    EXPECT_FLOAT_EQ(player->activeMoveSpeed, player->moveSpeed);

    // Killed by the level's own enemies. The advertisement, watched to its end and closed with the
    // mouse however long its "Reward earned!" was looked at, brings the player back where it can
    // be seen: full health, the revive's invincibility still to come, the death screen gone.
    const Vec3 safe = player->transform().position();
    GameObject* enemy = nullptr;
    for (GameObject* o : Engine::get().objects())
        if (o && !o->isTemplate() && o->activeInHierarchy() && o->GetComponent<EnemyController>()) {
            enemy = o;
            break;
        }
    ASSERT_TRUE(enemy);
    player->transform().setPosition(enemy->transform().position() + Vec3(0.5f, 0, 0));
    health->invincCount = 0;
    for (int i = 0; i < 60 * 40 && !shown("/HUD/Death Screen"); ++i) step();
    ASSERT_TRUE(shown("/HUD/Death Screen")) << "the enemies did not kill the player";
    LevelManager::instance->currentGems = 100;
    click("/HUD/Death Screen/Window/Revive Ad");
    Text* countdown = find("/HUD/Ad Panel/Screen/Countdown")->GetComponent<Text>();
    for (int i = 0; i < 60 * 10 && countdown->text != "Reward earned!"; ++i) step();
    ASSERT_EQ(countdown->text, "Reward earned!");
    seconds(12);  // a player waiting for the panel to go by itself
    click("/HUD/Ad Panel/Screen/Close");
    seconds(1.5);
    EXPECT_FALSE(shown("/HUD/Death Screen")) << "the death screen came back after the ad";
    EXPECT_EQ(health->currentHealth, health->maxHealth);
    EXPECT_TRUE(player->canMove);
    EXPECT_GT(health->invincCount, 0) << "the revive's invincibility ran out under the ad";
    EXPECT_EQ(player->reviveCount, 1);
    EXPECT_EQ(LevelManager::instance->currentGems, 100) << "the advertisement costs no gems";
    expectHealthBarFollows("revived in level 1");
    player->transform().setPosition(safe);
    seconds(4);
    EXPECT_FALSE(shown("/HUD/Death Screen")) << "the death screen came back after the revive";
    EXPECT_GT(health->currentHealth, 0);

    // The twentieth purchase from a merchant unlocks the character it promises, in the file too.
    ASSERT_TRUE(ContentManager::instance) << "the collection never registered";
    LevelManager::instance->currentBuys = 19;
    LevelManager::instance->GetBuys();
    ASSERT_GT(ContentManager::instance->unlockedChars->size(), 1u);
    EXPECT_EQ((*ContentManager::instance->unlockedChars)[1], 2);
    ASSERT_TRUE(savedProfile());
    ASSERT_TRUE(savedProfile()->charCodes);
    EXPECT_EQ((*savedProfile()->charCodes)[1], 2);

    takeTheHatchTo("2");
    expectHealthBarFollows("arrived in level 2");
    awaitFadeIn();
    expectAShotHurts("level 2");
    expectHealthBarFollows("hit in level 2");
    ASSERT_TRUE(savedProfile());
    EXPECT_EQ(savedProfile()->tutorialDone, 1) << "level 1's exit saved the tutorial as not done";
    for (const std::string& e : errors()) ADD_FAILURE() << "logged: " << e;
}

// A level-10 Bunny walks up to the locker and opens the character menu with the interact key,
// finds trait 3 still out of reach, takes trait 2, and closes the menu; the trait is in the file
// and on the next hero, and the controls came back with the menu's close.
TEST_F(RouteTest, TheLockerOpensTheCharacterMenuWhereATraitIsTakenForEveryLaterHero) {
    std::string error;
    ASSERT_TRUE(Engine::get().loadSceneNow("0", &error)) << error;
    step();
    // A touch player can move from the camp's first moments: the controls come back with its
    // fade-in, with no selection screen to wait for.
    seconds(1.1);
    EXPECT_TRUE(shown("/HUD/Pause Button"));
    EXPECT_GT(find("/HUD/Move Stick")->GetComponent<RectTransform>()->anchoredPosition().x, 0)
        << "the movement stick is still parked off the screen";
    awaitFadeIn();
    ASSERT_TRUE(ExpManager::instance && Locker::instance && PlayerController::instance);
    ExpManager::instance->Levels->set(0, 10);
    PlayerController* player = PlayerController::instance.get();
    Locker* locker = Locker::instance.get();
    const float critBefore = player->gunCrit1;

    player->transform().setPosition(locker->transform().position() + Vec3(-3, -0.3f, 0));
    Input::beginFrame();
    Input::setKey("d", true);
    for (int i = 0; i < 180 && !locker->isLocker; ++i) step();
    Input::beginFrame();
    Input::setKey("d", false);
    step();
    ASSERT_TRUE(locker->isLocker) << "the walk never reached the locker";
    ASSERT_TRUE(shown("/HUD/Interact Button"));

    tap("e");
    ASSERT_TRUE(shown("/HUD/Character Menu")) << "the interact key did not open the menu";
    EXPECT_FALSE(player->canMove);
    EXPECT_FALSE(shown("/HUD/Pause Button")) << "the touch controls stayed up over the menu";
    EXPECT_FALSE(shown("/Cloud Panel/Cloud Button")) << "the cloud button covers the menu's close";
    const std::string menu = "/HUD/Character Menu/Window/";
    const std::string bunny = menu + "Stats/Traits/Traits Bunny/";
    EXPECT_EQ(find(menu + "Lvl")->GetComponent<Text>()->text, "Lvl 10");
    EXPECT_TRUE(shown(bunny + "Trait 1"));
    EXPECT_FALSE(shown(menu + "Stats/Traits/Traits Mole"));
    Text* stats = find(menu + "Stats/Stats Plate/Char Stats")->GetComponent<Text>();
    EXPECT_EQ(stats->text, "SPD : " + hud::number(player->moveSpeed) +
                               "\nHP : " + std::to_string(PlayerHealth::instance->maxHealth) +
                               "\nCRIT : " + hud::number(critBefore * 100.0f) + "% / " +
                               hud::number(player->gunCrit2 * 100.0f) + "%");

    // Trait 3 asks for level 15: the warning, with the trait's own text, and nothing taken.
    click(bunny + "Trait 3");
    ASSERT_TRUE(shown("/HUD/Warning Window"));
    EXPECT_EQ(find("/HUD/Warning Window/Window/Skill Info 2")->GetComponent<Text>()->text,
              find(bunny + "Trait 3/Text")->GetComponent<Text>()->text);
    click("/HUD/Warning Window/Window/OK");
    EXPECT_FALSE(shown("/HUD/Warning Window"));
    EXPECT_FALSE(shown("/HUD/Confirm Window"));

    click(bunny + "Trait 2");
    ASSERT_TRUE(shown("/HUD/Confirm Window"));
    EXPECT_EQ(find("/HUD/Confirm Window/Window/Skill Info")->GetComponent<Text>()->text,
              "Sharp Eye: +5% critical chance with your first gun.");
    click("/HUD/Confirm Window/Window/Yes");
    EXPECT_FALSE(shown("/HUD/Confirm Window"));
    EXPECT_FALSE(shown(bunny + "Trait 2/Lock"));
    EXPECT_TRUE(shown(bunny + "Trait 3/Lock"));
    EXPECT_FLOAT_EQ(player->gunCrit1, critBefore + 0.05f);
    EXPECT_NE(stats->text.find("CRIT : " + hud::number(player->gunCrit1 * 100.0f) + "%"),
              std::string::npos)
        << stats->text;
    ASSERT_TRUE(savedProfile() && savedProfile()->bunnyTrait);
    EXPECT_EQ((*savedProfile()->bunnyTrait)[1], 1);
    EXPECT_EQ((*savedProfile()->bunnyTrait)[0], 0);

    // Chosen again, the trait is shown as already taken and acts no second time.
    click(bunny + "Trait 2");
    ASSERT_TRUE(shown("/HUD/Confirm Window 2"));
    click("/HUD/Confirm Window 2/Window/OK");
    EXPECT_FLOAT_EQ(player->gunCrit1, critBefore + 0.05f);

    // Another character's panel can be read, not taken from: its traits would act on this hero.
    click(menu + "Tab Mole");
    EXPECT_TRUE(shown(menu + "Stats/Traits/Traits Mole"));
    EXPECT_FALSE(shown(bunny + "Trait 1"));
    click(menu + "Stats/Traits/Traits Mole/Trait 1");
    EXPECT_FALSE(shown("/HUD/Confirm Window"));
    EXPECT_FALSE(shown("/HUD/Warning Window"));
    click(menu + "Tab Bunny");
    EXPECT_TRUE(shown(bunny + "Trait 1"));

    tap("escape");
    EXPECT_FALSE(shown("/HUD/Character Menu")) << "Escape did not close the menu";
    EXPECT_TRUE(player->canMove);
    EXPECT_TRUE(shown("/HUD/Pause Button")) << "the controls did not come back with the close";
    EXPECT_TRUE(shown("/Cloud Panel/Cloud Button"));
    EXPECT_FALSE(UIController::instance->isPaused);

    // The next run's hero carries the trait.
    const Ref<PlayerController> lastHero(player);
    Destroy(player->gameObject());
    step();
    ASSERT_TRUE(Engine::get().loadSceneNow("0", &error)) << error;
    step();
    ASSERT_TRUE(PlayerController::instance);
    ASSERT_FALSE(lastHero.get());
    EXPECT_FLOAT_EQ(PlayerController::instance->gunCrit1, critBefore + 0.05f);
    for (const std::string& e : errors()) ADD_FAILURE() << "logged: " << e;
}

// Escape pauses in the camp as it does in a level: again resumes, and the pause menu's quit
// leads back to the title.
TEST_F(RouteTest, EscapePausesTheCampAndItsMenuQuitsToTheTitle) {
    std::string error;
    ASSERT_TRUE(Engine::get().loadSceneNow("0", &error)) << error;
    step();
    awaitFadeIn();
    UIController* ui = UIController::instance.get();
    ASSERT_TRUE(ui);

    tap("escape");
    EXPECT_TRUE(ui->isPaused) << "Escape did nothing in the camp";
    EXPECT_TRUE(shown("/HUD/Pause Menu"));
    EXPECT_EQ(Time::timeScale(), 0);
    tap("escape");
    EXPECT_FALSE(ui->isPaused);
    EXPECT_FALSE(shown("/HUD/Pause Menu"));
    EXPECT_EQ(Time::timeScale(), 1);

    tap("p");
    ASSERT_TRUE(ui->isPaused) << "P did nothing in the camp";
    press("/HUD/Pause Menu/Window/Quit");
    EXPECT_TRUE(reach("Title Scene", 4)) << "the pause menu's quit did not lead to the title";
    for (const std::string& e : errors()) ADD_FAILURE() << "logged: " << e;
}

// The exit's arrow: hidden while the open exit is in plain view, shown at the edge of the view
// or beside the plate that hides it, pointing from the hero to the exit.
TEST_F(RouteTest, TheExitArrowShowsTheWayWhileTheOpenExitCannotBeSeen) {
    std::string error;
    ASSERT_TRUE(Engine::get().loadSceneNow("1", &error)) << error;
    step();
    test::defeatMiniBosses();
    step();
    PlayerController* player = PlayerController::instance.get();
    PlayerHealth* health = PlayerHealth::instance.get();
    LevelExit* exit = LevelExit::instance.get();
    GameObject* arrow = find("/HUD/Exit Arrow/Arrow");
    GameObject* plate = find("/HUD/Stats Plate");
    ASSERT_TRUE(player && health && exit && arrow && plate);
    Camera* camera = Camera::main();
    ASSERT_TRUE(camera);
    const Vec3 hatch = exit->transform().position();

    // The hero stands at `offset` from the hatch, long enough for the camera to settle there.
    auto standAt = [&](Vec2 offset, int frameCount = 120) {
        for (int i = 0; i < frameCount; ++i) {
            health->invincCount = 10;
            player->transform().setPosition(hatch + Vec3(offset.x, offset.y, 0));
            step();
        }
    };
    auto screenBox = [](GameObject* o) {
        Vec3 c[4];
        o->GetComponent<RectTransform>()->GetWorldCorners(c);
        return Rect(c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y);
    };

    // The cases place the hatch under the HUD by where the hero stands, so the camera follows
    // the hero freely here instead of stopping at the level's edge.
    if (CameraBounds* bounds = CameraBounds::instance.get()) {
        bounds->min = {-1e6f, -1e6f};
        bounds->max = {1e6f, 1e6f};
    }
    standAt({20, 0}, 60);
    EXPECT_FALSE(arrow->activeInHierarchy()) << "the arrow points to an exit that is still closed";

    seconds(LevelExit::kClosedSeconds);
    struct Case {
        const char* where;
        Vec2 heroFromHatch;
        bool hidden;
    } cases[] = {
        {"a step beside the hatch", {1.5f, 0}, false},
        {"right of and below it: the hatch under the stats plate", {6.5f, -3.5f}, true},
        {"far to its right", {20, 0}, true},
        {"far above it", {0, 14}, true},
        {"back beside the hatch", {-1, 1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        standAt(c.heroFromHatch);
        const Vec2 exitOnScreen = camera->WorldToScreenPoint(hatch).xy();
        const Vec2 heroOnScreen = camera->WorldToScreenPoint(player->transform().position()).xy();
        const Rect view = camera->pixelRect();
        const Rect plateBox = screenBox(plate);
        // What the case stands for: the hatch really is hidden, or really in plain view.
        const bool underPlate =
            plateBox.contains(exitOnScreen + Vec2(32, 0)) || plateBox.contains(exitOnScreen);
        ASSERT_EQ(c.hidden, !view.contains(exitOnScreen) || underPlate)
            << "the case does not stand for itself";

        ASSERT_EQ(arrow->activeInHierarchy(), c.hidden);
        if (!c.hidden) continue;
        const Rect arrowBox = screenBox(arrow);
        const Vec2 at = arrow->GetComponent<RectTransform>()->screenPosition();
        EXPECT_TRUE(view.contains(at)) << "the arrow is off the view";
        EXPECT_FALSE(plateBox.contains(at)) << "the arrow is under the plate itself";
        (void)arrowBox;
        const Vec2 towards = (exitOnScreen - heroOnScreen).normalized();
        const float turn = arrow->transform().rotation() / 57.29578f;
        EXPECT_GT(towards.x * std::cos(turn) + towards.y * std::sin(turn), 0.99f)
            << "the arrow does not point to the exit";
    }

    // Once the hero is in, the way is found: no arrow while the level ends.
    player->transform().setPosition(hatch);
    step();
    step();
    EXPECT_TRUE(exit->isInvinc);
    EXPECT_FALSE(arrow->activeInHierarchy());
}

}  // namespace
}  // namespace md
