// The shipped scenes as a player meets them: each one played headless with scripted input
// (walk, aim, fire, dash) must run without an error in the log (nor a missing picture or sound),
// with one player, its exit placed and its enemies in place; and the exits must chain the camp
// through the three levels and back to the camp with a fresh player.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/Runner.h"
#include "bosses/BossController.h"
#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/platform/Settings.h"
#include "engine/platform/services/OfflineGameServices.h"
#include "engine/platform/services/ServiceSettings.h"
#include "engine/platform/services/Services.h"
#include "player/PlayerController.h"
#include "progression/CharTracker.h"
#include "progression/SaveSystem.h"
#include "run/LevelManager.h"
#include "support/Exits.h"
#include "support/GameTest.h"
#include "support/MiniBosses.h"
#include "world/LevelExit.h"
#include "world/Triggers.h"

namespace md {
namespace {

// Walk a square, aim and fire to the right and to the left, dash once. Pointer positions keep
// clear of the HUD's buttons so that the clicks fire instead of pressing one.
constexpr const char* kPlayScript =
    "10 key d down\n70 key d up\n"
    "75 key s down\n130 key s up\n"
    "135 key a down\n190 key a up\n"
    "195 key w down\n250 key w up\n"
    "20 mouse move 900 200\n30 mouse down 0\n120 mouse up 0\n"
    "140 mouse move 320 330\n150 mouse down 0\n200 mouse up 0\n"
    "210 key space down\n212 key space up\n";

struct SceneCase {
    const char* scene;
    bool playable;   // has a player and an exit
    int minEnemies;  // enemies in place (or sent by the first waves) after the run
};

// A missing picture, sound or sorting layer is only a warning to the engine (it draws or plays
// nothing and goes on), but in a shipped scene it is a broken reference.
bool namesMissingAsset(std::string_view line) {
    for (std::string_view what : {"no sprite frame named", "cannot load", "unknown sorting layer"})
        if (line.find(what) != std::string_view::npos) return true;
    return false;
}

bool hasComponent(const Json& object, const std::string& type) {
    for (const Json& c : object["components"])
        if (c.value("type", "") == type) return true;
    return false;
}

// The level's own exit; a portal to a bonus level may stand beside it.
bool isLevelHatch(const Json& object) {
    for (const Json& c : object["components"])
        if (c.value("type", "") == "LevelExit" && !c.value("isBonus", false)) return true;
    return false;
}

TEST(Scenes, EachScenePlaysAScriptedRunWithoutAnError) {
    const SceneCase cases[] = {
        {"Title Scene", false, 0},
        {"0", true, 0},
        {"1", true, 8},
        {"2", true, 8},
        {"3", true, 8},
        {"4", true, 0},
        {"8", true, 0},
        {"12", true, 0},
        {"13", true, 0},
        {"Endless 1", true, 8},
        {"Endless 2", true, 8},
        {"Endless 3", true, 8},
        {"Raid Depth 1", true, 4},
        {"Defense Raid Depth 2", true, 2},
        {"Rounds Depth 3", true, 2},
    };
    const std::string dir = std::string(MD_BINARY_DIR) + "/test-scenes";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/play.txt") << kPlayScript;

    Log::setConsoleLevel(LogLevel::Error);
    for (const SceneCase& c : cases) {
        SCOPED_TRACE(c.scene);
        std::vector<std::string> errors;
        auto previous = Log::setListener([&](LogLevel level, std::string_view line) {
            if (level == LogLevel::Error || (level == LogLevel::Warning && namesMissingAsset(line)))
                errors.emplace_back(line);
        });
        RunOptions o;
        o.scene = c.scene;
        o.headless = true;
        o.frames = 300;
        o.seed = 3;
        o.dataDir = dir + "/data-" + c.scene;
        o.inputFile = dir + "/play.txt";
        o.dumpState = dir + "/dump-" + std::string(c.scene) + ".json";
        EXPECT_EQ(runGame(o), 0);
        Log::setListener(previous);
        for (const std::string& e : errors) ADD_FAILURE() << "logged: " << e;

        auto text = files::read(o.dumpState, 256u << 20);
        ASSERT_TRUE(text);
        Json dump = Json::parse(*text);
        EXPECT_EQ(dump["scene"], c.scene) << "the scripted input left the scene";

        int players = 0, exits = 0, enemies = 0;
        std::map<std::string, int> kinds;
        for (const Json& ob : dump["objects"]) {
            if (hasComponent(ob, "PlayerController")) ++players;
            if (isLevelHatch(ob)) ++exits;
            if (ob.value("tag", "") == "Enemy" && hasComponent(ob, "EnemyController")) ++enemies;
        }
        EXPECT_EQ(players, c.playable ? 1 : 0);
        // A level holds one exit, or one for each of its mini bosses.
        if (c.playable)
            EXPECT_GE(exits, 1);
        else
            EXPECT_EQ(exits, 0);
        if (c.minEnemies > 0)
            EXPECT_GE(enemies, c.minEnemies) << "a level's enemy groups are missing";
        else
            EXPECT_EQ(enemies, 0);
    }
    Log::setConsoleLevel(LogLevel::Info);
}

// The camp and the levels are generated from their maps: a scene edited by hand, or a map
// changed without running the script, would ship a level that is not the one under review.
TEST(Scenes, TheGeneratedScenesMatchTheirMaps) {
    if (std::system("python3 -c pass > /dev/null 2>&1") != 0) GTEST_SKIP() << "no python3";
    const std::string script = std::string(MD_TEST_DIR) + "/../tools/levels/make_levels.py";
    EXPECT_EQ(std::system(("python3 '" + script + "' --check").c_str()), 0)
        << "run tools/levels/make_levels.py";
}

// Every save copies the session's tutorial flag into the profile, so a scene a player reaches
// after the tutorial (the camp, the levels, the playable test rooms) must carry it as done, or
// its first save forgets that the player finished the tutorial.
TEST(Scenes, EverySceneAfterTheTutorialCarriesTheTutorialAsDone) {
    const std::filesystem::path root = std::filesystem::path(Assets::root()) / "scenes";
    int sessions = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".json") continue;
        const std::string name =
            std::filesystem::relative(entry.path(), root).replace_extension().string();
        if (name == "Tutorial" || name == "Cutscene1") continue;  // before the tutorial ends
        SCOPED_TRACE(name);
        auto text = files::read(entry.path().string(), 64u << 20);
        ASSERT_TRUE(text);
        Json scene;
        std::string error;
        ASSERT_TRUE(Assets::parseJsonText(*text, name, scene, error)) << error;
        std::vector<const Json*> objects;
        for (const Json& o : scene["objects"]) objects.push_back(&o);
        while (!objects.empty()) {
            const Json& o = *objects.back();
            objects.pop_back();
            if (o.contains("children"))
                for (const Json& child : o["children"]) objects.push_back(&child);
            if (!o.contains("components")) continue;
            for (const Json& c : o["components"]) {
                if (c.value("type", "") != "LevelManager" || c.value("isTitle", false)) continue;
                ++sessions;
                EXPECT_EQ(c.value("tutorialCode", 0), 1) << "its saves mark the tutorial undone";
            }
        }
    }
    EXPECT_GE(sessions, 4) << "the camp and the three levels at least";
}

// The player walks the run: at every scene the exit is reached as soon as it opens.
class SceneChainTest : public test::GameTest {
  protected:
    void TearDown() override {
        services::uninstall();
        test::GameTest::TearDown();
    }
    static GameObject* exitObject() {
        LevelExit* exit = test::levelHatch();
        return exit ? exit->gameObject() : nullptr;
    }
    // Steps until the active scene is no longer `scene`, at most `seconds`.
    static bool leave(const std::string& scene, double seconds) {
        for (int i = 0; i < seconds * 60; ++i) {
            frames(1);
            if (Engine::get().activeSceneName() != scene) return true;
        }
        return false;
    }
};

TEST_F(SceneChainTest, TheExitsLeadFromTheCampThroughTheLevelsAndTheBossesToTheStoryEnd) {
    // Signed in, so that the story's end posts its clear time: fresh offline services for this
    // test's data folder and settings.
    services::uninstall();
    Settings::shared().setFloat(services::keys::kCallbackDelay, 0);
    services::gameServices().activate();
    services::gameServices().authenticate([](services::SignInStatus) {});
    frames(30);
    ASSERT_TRUE(services::gameServices().isAuthenticated());
    std::string error;
    ASSERT_TRUE(Engine::get().loadSceneNow("0", &error)) << error;
    frames(2);
    GameObject* firstPlayer =
        PlayerController::instance ? PlayerController::instance->gameObject() : nullptr;
    ASSERT_TRUE(firstPlayer) << "the camp brings no player";
    const Ref<GameObject> runPlayer(firstPlayer);

    const std::vector<std::string> chain = {"0", "1", "2", "3", "4", "8", "12", "13", "Story End"};
    for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
        SCOPED_TRACE("from \"" + chain[i] + "\"");
        ASSERT_EQ(Engine::get().activeSceneName(), chain[i]);
        ASSERT_TRUE(PlayerController::instance);
        if (chain[i] != "0") {
            // The run's player came along; no second one was made.
            EXPECT_EQ(PlayerController::instance->gameObject(), runPlayer.get());
        }
        if (test::defeatMiniBosses() > 0) frames(1);
        if (BossController* boss = BossController::instance.get()) {
            // The boss arena opens its exit only once the boss has fallen: it wakes as the
            // player comes near, and goes down once its entrance has played.
            EXPECT_FALSE(exitObject()) << "the exit is open before the fight";
            PlayerController::instance->transform().setPosition(boss->transform().position() -
                                                                Vec3{0, 6, 0});
            for (int f = 0; f < 600 && !boss->endStartAnim; ++f) frames(1);
            ASSERT_TRUE(boss->endStartAnim) << "the boss never came out";
            boss->TakeDamage(boss->currentHealth);
            PlayerController::instance->transform().setPosition({-8, -8, 0});
            frames(1);
        }
        GameObject* exit = exitObject();
        ASSERT_TRUE(exit) << "no exit placed";
        frames(int(LevelExit::kClosedSeconds * 60) + 5);
        PlayerController::instance->transform().setPosition(exit->transform().position());
        const float wait = LevelManager::instance ? LevelManager::instance->waitToLoad : 5;
        ASSERT_TRUE(leave(chain[i], wait + 2)) << "the exit did not lead on";
        frames(2);
        EXPECT_EQ(Engine::get().activeSceneName(), chain[i + 1]);
    }
    // At the top of the way up the light ends the story: the clear time is shown, kept in the
    // profile's story flag and posted, and the camp follows.
    ASSERT_EQ(Engine::get().activeSceneName(), "Story End");
    EXPECT_EQ(PlayerController::instance->gameObject(), runPlayer.get());
    ObjectAnimation* end = nullptr;
    for (GameObject* o : Engine::get().objects())
        if (o && !o->isTemplate() && (end = o->GetComponent<ObjectAnimation>())) break;
    ASSERT_TRUE(end) << "the way up holds no story end";
    const double played = PlayerController::instance->playTime;
    EXPECT_GT(played, 10) << "the run's clock came along from the levels";
    PlayerController::instance->transform().setPosition(end->transform().position());
    ASSERT_TRUE(leave("Story End", 12)) << "the story end did not lead on";
    frames(2);
    EXPECT_EQ(Engine::get().activeSceneName(), "0");
    EXPECT_TRUE(logged("Updated Leaderboard"));
    auto& offline = static_cast<services::OfflineGameServices&>(services::gameServices());
    const services::LeaderboardView board =
        offline.leaderboard(services::leaderboardId(Settings::shared()));
    ASSERT_EQ(board.entries.size(), 1u);
    EXPECT_GE(board.entries[0].score, static_cast<std::int64_t>(played) * 1000);
    ASSERT_TRUE(CharTracker::instance);
    EXPECT_EQ(CharTracker::instance->storyCode, 1) << "the camp's profile forgot the story";
    ASSERT_TRUE(LevelManager::instance);
    EXPECT_EQ(LevelManager::instance->storyCode, 1);
    const std::optional<PlayerData> saved = SaveSystem::LoadPlayer();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->storyDone, 1);
    // The story's end ended the run: the camp has a fresh player, and only one.
    EXPECT_FALSE(runPlayer) << "the run's player outlived the story's end";
    ASSERT_TRUE(PlayerController::instance);
    int players = 0;
    for (GameObject* o : Engine::get().objects())
        if (o && !o->isTemplate() && !o->pendingDestroy() && o->GetComponent<PlayerController>())
            ++players;
    EXPECT_EQ(players, 1);
    for (const std::string& e : errors()) ADD_FAILURE() << "logged: " << e;
}

// The generated levels lead one into the next and the last back up to the camp, with the run's
// player all the way.
TEST_F(SceneChainTest, TheEndlessLevelsLeadOneIntoTheNextAndTheLastBackToTheCamp) {
    std::string error;
    // Down from the camp, as a run gets there.
    ASSERT_TRUE(Engine::get().loadSceneNow("0", &error)) << error;
    frames(2);
    Engine::get().loadScene("Endless 1");
    frames(2);
    ASSERT_TRUE(PlayerController::instance);
    const Ref<GameObject> runPlayer(PlayerController::instance->gameObject());
    const std::vector<std::string> chain = {"Endless 1", "Endless 2", "Endless 3", "0"};
    for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
        SCOPED_TRACE("from \"" + chain[i] + "\"");
        ASSERT_EQ(Engine::get().activeSceneName(), chain[i]);
        EXPECT_EQ(PlayerController::instance->gameObject(), runPlayer.get());
        GameObject* exit = exitObject();
        ASSERT_TRUE(exit) << "the end room holds no exit";
        frames(int(LevelExit::kClosedSeconds * 60) + 5);
        PlayerController::instance->transform().setPosition(exit->transform().position());
        ASSERT_TRUE(leave(chain[i], LevelManager::instance->waitToLoad + 2))
            << "the exit did not lead on";
        frames(2);
    }
    EXPECT_EQ(Engine::get().activeSceneName(), "0");
    EXPECT_FALSE(runPlayer) << "the last generated level ends the run";
    for (const std::string& e : errors()) ADD_FAILURE() << "logged: " << e;
}

// Death ends the run anywhere: the restart lands in the camp with one fresh player.
TEST_F(SceneChainTest, ARestartFromALevelLandsInTheCampWithOneFreshPlayer) {
    std::string error;
    ASSERT_TRUE(Engine::get().loadSceneNow("2", &error)) << error;
    frames(2);
    ASSERT_TRUE(PlayerController::instance) << "a level opened on its own brings its player";
    const Ref<GameObject> dead(PlayerController::instance->gameObject());
    ASSERT_TRUE(LevelManager::instance);
    LevelManager::instance->restart();
    frames(3);
    EXPECT_EQ(Engine::get().activeSceneName(), "0");
    EXPECT_FALSE(dead);
    int players = 0;
    for (GameObject* o : Engine::get().objects())
        if (o && !o->isTemplate() && !o->pendingDestroy() && o->GetComponent<PlayerController>())
            ++players;
    EXPECT_EQ(players, 1);
    for (const std::string& e : errors()) ADD_FAILURE() << "logged: " << e;
}

// A run begins in the camp, where the player takes the avatar's health: nothing worth a line. A
// level opened on its own says so for its player, once, however many players come after.
TEST_F(SceneChainTest, OnlyALevelOpenedOnItsOwnSaysItsPlayerTakesTheAvatarsHealthAndOnce) {
    constexpr const char* kLine = "The profile carries no health";
    std::string error;
    ASSERT_TRUE(Engine::get().loadSceneNow("0", &error)) << error;
    frames(2);
    EXPECT_EQ(loggedCount(kLine), 0);
    for (const char* level : {"1", "2"}) {
        SCOPED_TRACE(level);
        Engine::get().reset();
        ASSERT_TRUE(Engine::get().loadSceneNow(level, &error)) << error;
        frames(2);
        EXPECT_EQ(loggedCount(kLine), 1);
        LevelManager::instance->restart();  // back to the camp with a fresh player
        frames(3);
        ASSERT_EQ(Engine::get().activeSceneName(), "0");
        EXPECT_EQ(loggedCount(kLine), 1);
    }
}

// Quitting to the title keeps nothing of the run: the title shows no player, and the next run
// starts with a fresh one whose profile is the one that saves.
TEST_F(SceneChainTest, QuittingToTheTitleEndsTheRunAndTheNextRunSavesItsProfile) {
    std::string error;
    ASSERT_TRUE(Engine::get().loadSceneNow("1", &error)) << error;
    frames(2);
    const Ref<GameObject> quitter(PlayerController::instance->gameObject());
    SceneManager::LoadScene("Title Scene");  // what the pause menu's quit does
    frames(3);
    ASSERT_EQ(Engine::get().activeSceneName(), "Title Scene");
    EXPECT_FALSE(quitter) << "the quit run's player is still about";
    EXPECT_FALSE(PlayerController::instance);

    SceneManager::LoadScene("0");  // the start button
    frames(3);
    ASSERT_EQ(Engine::get().activeSceneName(), "0");
    ASSERT_TRUE(PlayerController::instance);
    CharTracker* profile = CharTracker::instance.get();
    ASSERT_TRUE(profile) << "the new run has no profile to save to";
    EXPECT_EQ(profile->gameObject()->transform().parent(), &PlayerController::instance->transform())
        << "the profile must be the new player's";
    for (const std::string& e : errors()) ADD_FAILURE() << "logged: " << e;
}

}  // namespace
}  // namespace md
