// The autoplay bot: how it reads a level's grid (open floor, dirt to dig, rock), when it dashes
// from shots, and the shipped route played by it alone from the title through the camp into the
// first level and out of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/BotMap.h"
#include "app/Runner.h"
#include "bosses/BossController.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/DesktopControls.h"
#include "engine/input/Input.h"
#include "engine/platform/Settings.h"
#include "player/PlayerHealth.h"
#include "progression/CharTracker.h"
#include "support/GameTest.h"
#include "support/Player.h"

namespace md {
namespace {

// A grid drawn as rows, top row first: '.' open, '#' dirt (blocked but breakable), 'X' rock.
struct Drawn {
    GridGraph grid;
    BotMap map;
    std::vector<std::string> rows;

    explicit Drawn(std::vector<std::string> r) : rows(std::move(r)) {
        const int w = static_cast<int>(rows[0].size()), h = static_cast<int>(rows.size());
        grid.setDimensions(w, h, 1, {w / 2.0f, h / 2.0f});
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) grid.setWalkable({x, y}, at({x, y}) == '.');
        map.build(grid, [this](Vec2 c, float) { return at(grid.worldToCell(c)) == 'X'; });
    }
    char at(GridCell c) const {
        return rows[rows.size() - 1 - static_cast<std::size_t>(c.y)][static_cast<std::size_t>(c.x)];
    }
    Vec2 centre(int x, int y) const { return grid.cellToWorld({x, y}); }
    // Cells of the cheapest way from (x0, y0) to (x1, y1) that are dirt.
    int dirtOnTheWay(int x0, int y0, int x1, int y1, bool* reached) {
        map.flood(centre(x0, y0));
        std::vector<GridCell> path;
        *reached = map.pathTo(centre(x1, y1), path);
        int dirt = 0;
        for (GridCell c : path) dirt += map.cell(c) == BotMap::Cell::Dirt;
        return dirt;
    }
};

TEST(BotMapTest, TheCheapestWayDigsOnlyWhenTheFloorGoesNowhereNearAsCheaply) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        GridCell from, to;
        bool reached;
        int dirt;
    } cases[] = {
        {"a dirt plug in the only corridor is dug",
         {"XXXXXXX", "...#...", "XXXXXXX"},
         {0, 1},
         {6, 1},
         true,
         1},
        {"a short detour round the dirt is walked",
         {"X.....X", "...#...", "XXXXXXX"},
         {0, 1},
         {6, 1},
         true,
         0},
        {"a long detour costs more than digging",
         {"X.....X", "X.XXX.X", "X.XXX.X", "X.XXX.X", "...#...", "XXXXXXX"},
         {0, 1},
         {6, 1},
         true,
         1},
        {"a start on rock steps off it onto the floor",
         {"XXXXXXX", "..X....", "XXXXXXX"},
         {2, 1},
         {6, 1},
         true,
         0},
        {"rock ends the way", {"XXXXXXX", "...X...", "XXXXXXX"}, {0, 1}, {6, 1}, false, 0},
        {"the only way, between two rocks touching at a corner, is shut",
         {"XXXXXXX", "XX..XXX", "X.X..XX", "X..XXXX"},
         {1, 1},
         {3, 1},
         false,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Drawn d(c.rows);
        bool reached = false;
        EXPECT_EQ(d.dirtOnTheWay(c.from.x, c.from.y, c.to.x, c.to.y, &reached), c.dirt);
        EXPECT_EQ(reached, c.reached);
        std::vector<GridCell> path;
        d.map.pathTo(d.centre(c.to.x, c.to.y), path);
        for (std::size_t i = 1; i < path.size(); ++i) {
            const GridCell a = path[i - 1], b = path[i];
            EXPECT_NE(d.map.cell(b), BotMap::Cell::Rock);
            if (a.x != b.x && a.y != b.y) {
                EXPECT_NE(d.map.cell({b.x, a.y}), BotMap::Cell::Rock) << "a corner was cut";
                EXPECT_NE(d.map.cell({a.x, b.y}), BotMap::Cell::Rock) << "a corner was cut";
            }
        }
    }
}

TEST(BotMapTest, DugDirtBecomesFloorAndWhatHeldTheBotBecomesRock) {
    Drawn d({"XXXXXXX", "...#...", "XXXXXXX"});
    ASSERT_EQ(d.map.cell({3, 1}), BotMap::Cell::Dirt);
    d.grid.setWalkable({3, 1}, true);
    d.map.refresh(d.grid, [](Vec2, float) { return false; });
    EXPECT_EQ(d.map.cell({3, 1}), BotMap::Cell::Open);
    bool reached = false;
    EXPECT_EQ(d.dirtOnTheWay(0, 1, 6, 1, &reached), 0);
    EXPECT_TRUE(reached);
    // Something the grid calls open that held the bot (a trap) closes the corridor for it.
    d.map.markRock(d.centre(3, 1));
    d.dirtOnTheWay(0, 1, 6, 1, &reached);
    EXPECT_FALSE(reached);
}

TEST(AutoplayTest, DashesSquareToTheShotAboutToLandAndOnlyThen) {
    const Vec2 player{0, 0};
    struct Case {
        const char* name;
        std::vector<Autoplay::Shot> shots;
        Vec2 expected;
    } cases[] = {
        {"a shot from the left, a little below, goes down", {{{-2, -0.2f}, {10, 0}}}, {0, 1}},
        {"a shot dead on goes to one side", {{{-2, 0}, {10, 0}}}, {0, 1}},
        {"a shot flying away is no threat", {{{-2, 0}, {-10, 0}}}, {}},
        {"a shot passing wide is no threat", {{{-2, 1.5f}, {10, 0}}}, {}},
        {"a slow shot far off lands too late to dodge now", {{{-3, 0}, {2, 0}}}, {}},
        {"the shot landing first decides", {{{-3, 0.3f}, {10, 0}}, {{0, 2}, {0, -10}}}, {1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vec2 way = Autoplay::dodgeDirection(player, c.shots);
        EXPECT_NEAR(way.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(way.y, c.expected.y, 1e-3f);
    }
}

class AutoplayRouteTest : public test::DesktopGameTest {
  protected:
    static std::string scene() { return test::scene(); }
};

// The bot alone, from the title: it presses Start, walks the camp to its hatch, and in the first
// level finds its way down (through the mini boss that holds the hatch) into another scene.
TEST_F(AutoplayRouteTest, FromTheTitleThroughTheCampIntoAndOutOfTheFirstLevel) {
    std::string error;
    // A returning player: the language chosen, the tutorial done (Start leads to the camp).
    Settings::shared().setInt("langCode", 1);
    ASSERT_TRUE(Engine::get().loadSceneNow("Title Scene", &error)) << error;
    frames(1);
    ASSERT_TRUE(CharTracker::instance);
    CharTracker::instance->tutorialCode = 1;
    Autoplay bot(1);
    const auto playUntil = [&](const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Input::beginFrame();
            bot.drive();
            frames(1);
        }
        return done();
    };
    ASSERT_TRUE(playUntil([] { return scene() == "0"; }, 600)) << "stuck on the title";
    ASSERT_TRUE(playUntil([] { return scene() == "1"; }, 60 * 60))
        << "stuck in the camp, aiming at " << bot.status()->goal;
    ASSERT_TRUE(playUntil([] { return scene() != "1"; }, 60 * 60 * 6))
        << "stuck in the first level after " << bot.status()->framesInScene << " frames, goal "
        << bot.status()->goal << ", put aside " << bot.status()->stuckTimes << " times";
    EXPECT_NE(scene(), "0") << "the hero died in the first level";
    EXPECT_EQ(bot.status()->scenesVisited.front(), "Title Scene");
}

// The first depth played by the bot alone from the camp, as a player would play it: deaths send
// it back to the camp to start again, and the run counts once the Warden has fallen and its way
// out has taken the hero on down. A scene the bot cannot leave fails the test with its name and
// the frame it was entered.
TEST_F(AutoplayRouteTest, TheBotClearsTheFirstDepthFromTheCamp) {
    constexpr const char* kBossScene = "4";
    constexpr const char* kNextDepth = "8";
    constexpr int kBudget = 60 * 60 * 25;      // frames for the whole depth
    constexpr int kSceneBudget = 60 * 60 * 5;  // frames in any one scene
    std::string error;
    ASSERT_TRUE(Engine::get().loadSceneNow("0", &error)) << error;
    Autoplay bot(3);
    std::string current = scene();
    int enteredAt = 0, deaths = 0;
    bool bossFell = false, wasDead = false;
    for (int frame = 1; frame <= kBudget; ++frame) {
        Input::beginFrame();
        bot.drive();
        frames(1);
        if (scene() != current) {
            if (bossFell && scene() == kNextDepth) {
                SUCCEED() << "cleared at frame " << frame << " after " << deaths << " deaths";
                return;
            }
            current = scene();
            enteredAt = frame;
            bossFell = false;
        }
        ASSERT_LT(frame - enteredAt, kSceneBudget)
            << "stuck in scene " << current << " entered at frame " << enteredAt << ", goal "
            << bot.status()->goal << " " << bot.status()->target;
        const PlayerHealth* health = PlayerHealth::instance.get();
        const bool dead = health && health->currentHealth <= 0;
        if (dead && !wasDead) ++deaths;
        wasDead = dead;
        if (current == kBossScene && BossController::instance &&
            BossController::instance->currentHealth <= 0)
            bossFell = true;
    }
    std::string route;
    for (const std::string& s : bot.status()->scenesVisited) route += " " + s;
    FAIL() << "the first depth was not cleared in " << kBudget << " frames (" << deaths
           << " deaths); last scene " << current << " entered at frame " << enteredAt
           << "; the way:" << route;
}

// Every shipped scene, under the bot for ten seconds from a fresh data folder: whatever it walks
// into, presses or shoots, nothing logs an error.
TEST(AutoplayScenes, EverySceneRunsTenSecondsUnderTheBotWithoutAnError) {
    std::vector<std::string> scenes;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(MD_TEST_DIR) + "/../assets/scenes"))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            scenes.push_back(entry.path().stem().string());
    std::sort(scenes.begin(), scenes.end());
    ASSERT_GE(scenes.size(), 10u);
    const std::string dir = std::string(MD_BINARY_DIR) + "/test-autoplay-scenes";
    std::filesystem::remove_all(dir);
    Log::setConsoleLevel(LogLevel::Error);
    for (const std::string& scene : scenes) {
        SCOPED_TRACE(scene);
        std::vector<std::string> errors;
        auto previous = Log::setListener([&](LogLevel level, std::string_view line) {
            if (level == LogLevel::Error) errors.emplace_back(line);
        });
        RunOptions o;
        o.scene = scene;
        o.headless = true;
        o.noDraw = true;
        o.autoplay = true;
        o.frames = 600;
        o.seed = 5;
        o.dataDir = dir + "/" + scene;
        EXPECT_EQ(runGame(o), 0);
        Log::setListener(previous);
        for (const std::string& e : errors) ADD_FAILURE() << "logged: " << e;
    }
    Log::setConsoleLevel(LogLevel::Info);
}

}  // namespace
}  // namespace md
