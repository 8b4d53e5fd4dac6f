// The endless level generator: its layouts, the outline each neighbour pattern picks, the centres
// of the special rooms, the shipped generated levels (playable from start to end, one level per
// seed), and the rooms' distance switching.
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/SceneLoader.h"
#include "engine/pathfinding/PathComponents.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "player/PlayerController.h"
#include "support/GameTest.h"
#include "world/LevelExit.h"
#include "world/LevelGeneratorEndless.h"
#include "world/Room.h"
#include "world/RoomCenter.h"
#include "world/RoomOutlines.h"

namespace md {
namespace {

using Gen = LevelGeneratorEndless;

// Runs the endless level generator on tiny templates named after the slot they fill, so a test
// learns what was picked by reading a name. The fixture builds the templates, wires them into a
// generator, seeds the random numbers and lets one frame generate the level; the tests then
// compare cells, outlines and centres. Outlines and centres are numbered from the start cell at 0,
// while layoutCells leaves the start out, so its indices are one lower. Further tests load the
// real endless scenes and search for a path from start to exit, and the last one moves a player
// about to see room contents switch on and off.
constexpr int kRoomLayer = 2;

// Keys of RoomTemplates in the order a neighbour pattern (up 1, down 2, left 4, right 8) names
// them.
const std::map<int, const char*> kPatternKey = {
    {1, "singleUp"},       {2, "singleDown"},   {4, "singleLeft"},      {8, "singleRight"},
    {3, "upDown"},         {5, "upLeft"},       {9, "upRight"},         {6, "downLeft"},
    {10, "downRight"},     {12, "leftRight"},   {7, "upDownLeft"},      {11, "upDownRight"},
    {14, "downLeftRight"}, {13, "leftRightUp"}, {15, "upDownLeftRight"}};

// Keeps the current cell template and a running count of the templates made. Tests that reset the
// engine call generator() again, which replaces the cell template along with everything built from
// it.
class LevelGeneratorTest : public test::GameTest {
  protected:
    // A dormant template built from JSON, freed with the engine's templates.
    GameObject* dormant(const std::string& json) {
        std::vector<GameObject*> roots;
        std::string errors;
        EXPECT_TRUE(SceneBuilder::buildSceneFromText("{\"objects\": [" + json + "]}", "fixture",
                                                     roots, errors))
            << errors;
        // The failed expectation above does not leave the function, so an empty result has to be
        // caught before roots[0] is read.
        if (roots.empty()) return nullptr;
        // The counter gives each template its own path, so no two of them are registered under the
        // same key.
        Resources::Add("test/rooms/" + std::to_string(templates_++), roots[0]);
        return roots[0];
    }
    // The name is pasted into the JSON as it is, so it must not contain quotes or backslashes.
    GameObject* named(const std::string& name, const std::string& component) {
        return dormant("{\"name\": \"" + name + "\", \"components\": [{\"type\": \"" + component +
                       "\"}]}");
    }

    // A generator over small stand-in templates, each named after what it stands for.
    Gen* generator() {
        // Each cell carries a small trigger circle by which a neighbour can be detected. At a
        // radius of 0.1, cells 18 or 10 units apart never overlap each other.
        cell_ = dormant(
            "{\"name\": \"Cell\", \"layer\": 2, \"components\": [{\"type\": \"SpriteRenderer\"}, "
            "{\"type\": \"CircleCollider2D\", \"radius\": 0.1, \"isTrigger\": true}]}");
        GameObject* o = Engine::get().createObject("Generator");
        GameObject* point = Engine::get().createObject("Generator Point");
        Gen* g = o->AddComponent<Gen>();
        g->layoutRoom = cell_;
        g->generatorPoint = point;
        // A bit mask, not a layer number: 1 << 2 gives 4. It has to agree with the layer written
        // in the Cell template's JSON, or neighbours go unseen and every room counts as isolated.
        g->whatIsRoom = 1u << kRoomLayer;
        g->endColor = {0, 0, 1, 1};
        RoomTemplates& r = g->rooms;
        // This list and the keys below run in parallel and are joined by index, so an entry added
        // to one needs its partner at the same position in the other.
        std::vector<Ref<GameObject>>* arrays[] = {
            &r.singleUp,   &r.singleDown,  &r.singleLeft,    &r.singleRight, &r.upDown,
            &r.upLeft,     &r.upRight,     &r.downLeft,      &r.downRight,   &r.leftRight,
            &r.upDownLeft, &r.upDownRight, &r.downLeftRight, &r.leftRightUp, &r.upDownLeftRight};
        const char* keys[] = {"singleUp",      "singleDown",  "singleLeft",     "singleRight",
                              "upDown",        "upLeft",      "upRight",        "downLeft",
                              "downRight",     "leftRight",   "upDownLeft",     "upDownRight",
                              "downLeftRight", "leftRightUp", "upDownLeftRight"};
        for (std::size_t i = 0; i < std::size(keys); ++i)
            arrays[i]->emplace_back(named(keys[i], "Room"));
        // A second choice for the four-way room, there so that the outline test can tell a fixed
        // pick of the first from a random one.
        r.upDownLeftRight.emplace_back(named("upDownLeftRight second", "Room"));
        for (int i = 0; i < 3; ++i)
            r.Corridor.emplace_back(named("Corridor " + std::to_string(i), "Room"));
        // The numbers matter to the shop test: 0 and 1 face down, 2 and 3 left, 4 right and 5 up.
        for (int i = 0; i < 6; ++i) r.Shop.emplace_back(named("Shop " + std::to_string(i), "Room"));
        g->centerStart = named("centre start", "RoomCenter");
        g->centerEnd = named("centre end", "RoomCenter");
        const std::pair<std::vector<Ref<GameObject>>*, const char*> kinds[] = {
            {&g->lootRooms, "loot"},         {&g->upgradeRooms, "upgrade"},
            {&g->timedBuffRooms, "buff"},    {&g->mobRooms, "mob"},
            {&g->mobRooms2, "mob2"},         {&g->specialRooms, "special"},
            {&g->corridorRooms, "corridor"}, {&g->potentialCenters, "potential"}};
        // One template per kind, so a centre's name alone tells which list it was drawn from.
        for (const auto& [array, kind] : kinds)
            array->emplace_back(named(std::string("centre ") + kind, "RoomCenter"));
        return g;
    }
    // Generates a level with the stand-ins and returns the cell positions, start first.
    std::vector<Vec3> generate(std::uint64_t seed, int distance, bool corridor, bool free,
                               Gen** out = nullptr) {
        // Removes the previous level, so that several calls in one test do not find each other's
        // cells as neighbours.
        Engine::get().reset();
        Random::seed(seed);
        Gen* g = generator();
        g->distanceToEnd = distance;
        g->hasCorridor = corridor;
        g->freeDistance = free;
        // The level is generated in this frame, which is why the seed and all settings come before
        // it.
        frames(1);
        if (out) *out = g;
        // The start goes in front because layoutCells does not contain it. That makes cells[n] the
        // same cell as layoutCells()[n - 1].
        std::vector<Vec3> cells{g->startCell()->transform().position()};
        for (const Ref<GameObject>& c : g->layoutCells())
            cells.push_back(c->transform().position());
        return cells;
    }
    static bool occupiedAt(const std::vector<Vec3>& cells, Vec2 p) {
        // The tolerance absorbs rounding from added offsets, and 0.2 is far below the smallest
        // cell spacing of 10.
        return std::any_of(cells.begin(), cells.end(),
                           [&](Vec3 c) { return math::distance(c.xy(), p) < 0.2f; });
    }

    GameObject* cell_ = nullptr;
    int templates_ = 0;
};

TEST_F(LevelGeneratorTest, EachNeighbourPatternPicksItsOutline) {
    Gen* g = generator();
    const Vec2 offsets[] = {{0, 10}, {0, -10}, {-18, 0}, {18, 0}};  // up, down, left, right
    // Bit n of the pattern stands for offsets[n]. Pattern 5 is 1 + 4, so cells are placed above
    // and to the left, and "upLeft" is expected.
    for (int pattern = 0; pattern < 16; ++pattern) {
        SCOPED_TRACE(pattern);
        // Patterns lie 100 apart while neighbours reach 18 at most, so no cell is mistaken for a
        // neighbour of the next pattern.
        const Vec3 at{pattern * 100.0f, 0, 0};
        for (int side = 0; side < 4; ++side)
            if (pattern & (1 << side)) Instantiate(cell_, at + Vec3(offsets[side]), 0);
        const std::size_t before = g->generatedOutlines.size();
        clearLog();
        g->CreateRoomOutline(at, false);
        // A room without neighbours has no outline: the generator logs it and adds nothing, so
        // back() must not be read for this pattern.
        if (pattern == 0) {
            EXPECT_EQ(g->generatedOutlines.size(), before);
            EXPECT_EQ(loggedCount("Room doesn't exist"), 1);
            continue;
        }
        ASSERT_EQ(g->generatedOutlines.size(), before + 1);
        GameObject* outline = g->generatedOutlines.back().get();
        // Four neighbours always take the first of their outlines.
        EXPECT_EQ(outline->name, kPatternKey.at(pattern));
        EXPECT_EQ(outline->transform().position(), at);
    }
}

TEST_F(LevelGeneratorTest, TheCorridorCellTakesACorridorOnlyBetweenTwoSideNeighbours) {
    Gen* g = generator();
    struct Case {
        std::vector<Vec2> neighbours;
        const char* prefix;
    } cases[] = {
        {{{-18, 0}, {18, 0}}, "Corridor "},
        {{{-18, 0}, {18, 0}, {0, 10}}, "leftRightUp"},
        {{{-18, 0}}, "singleLeft"},
    };
    std::set<std::string> corridors;
    // The choice among corridors is random, so each arrangement is repeated 40 times. Only the
    // plain side-to-side case may yield a corridor; an extra neighbour above or a missing side
    // gives the ordinary outline.
    for (int round = 0; round < 40; ++round) {
        for (std::size_t n = 0; n < std::size(cases); ++n) {
            // Every room gets its own spot 100 units from the next: round 2 with case 1 stands at
            // 2 * 300 + 100 = 700.
            const Vec3 at{static_cast<float>(round * 300 + n * 100), 500, 0};
            for (Vec2 o : cases[n].neighbours) Instantiate(cell_, at + Vec3(o), 0);
            g->CreateRoomOutline(at, true);
            const std::string name = g->generatedOutlines.back()->name;
            // rfind with position 0 tests for a prefix, needed because the corridor's number
            // varies from draw to draw.
            EXPECT_EQ(name.rfind(cases[n].prefix, 0), 0u) << name;
            if (n == 0) corridors.insert(name);
        }
    }
    // The plain corridor is the common one; forty draws meet the others too.
    EXPECT_TRUE(corridors.count("Corridor 0"));
    EXPECT_GE(corridors.size(), 2u);
}

TEST_F(LevelGeneratorTest, OnlyTheFirstDeadEndBecomesAShopFacingItsDoorway) {
    struct Case {
        Vec2 neighbour;
        std::set<std::string> shops;
        const char* ordinary;
    } cases[] = {
        {{0, -10}, {"Shop 0", "Shop 1"}, "singleDown"},
        {{-18, 0}, {"Shop 2", "Shop 3"}, "singleLeft"},
        {{18, 0}, {"Shop 4"}, "singleRight"},
        {{0, 10}, {"Shop 5"}, "singleUp"},
    };
    for (const Case& c : cases) {
        // Whether a shop was placed is remembered by the generator, so each direction needs a new
        // one.
        Engine::get().reset();
        Gen* g = generator();
        g->spawnShop = true;
        // Two dead ends facing the same way: the first takes the shop, and the second shows that
        // the ordinary outline is used from then on.
        for (int n = 0; n < 2; ++n) {
            const Vec3 at{n * 100.0f, 0, 0};
            Instantiate(cell_, at + Vec3(c.neighbour), 0);
            g->CreateRoomOutline(at, false);
        }
        // Some directions have two fitting shops and the draw is free between them, so membership
        // is checked instead of one name.
        EXPECT_TRUE(c.shops.count(g->generatedOutlines[0]->name)) << g->generatedOutlines[0]->name;
        EXPECT_EQ(g->generatedOutlines[1]->name, c.ordinary);
        EXPECT_TRUE(g->shopPlaced());
    }
}

TEST_F(LevelGeneratorTest, TheRandomWalkPutsEachSpecialRoomAtItsPlaceFromTheEnd) {
    // The distances sit around the points where rooms start to fit. At 1 there is only the end; at
    // 4 the loot is cell 2 and the mob room cell 1; at 11 the special room would be cell 0 and is
    // left out; at 12 it is cell 1.
    for (int d : {1, 4, 11, 12, 14}) {
        for (std::uint64_t seed : {1u, 2u, 3u}) {
            SCOPED_TRACE("distanceToEnd " + std::to_string(d) + ", seed " + std::to_string(seed));
            Gen* g = nullptr;
            const std::vector<Vec3> cells = generate(seed, d, false, false, &g);
            ASSERT_EQ(cells.size(), static_cast<std::size_t>(d + 1));
            // No two cells share a place, and each one touches an earlier one.
            for (std::size_t i = 1; i < cells.size(); ++i) {
                for (std::size_t j = 0; j < i; ++j) EXPECT_NE(cells[i], cells[j]);
                // Cells connect only sideways by 18 or vertically by 10. Any earlier or later cell
                // satisfies the lookup, since it searches the whole list.
                EXPECT_TRUE(occupiedAt(cells, {cells[i].x + 18, cells[i].y}) ||
                            occupiedAt(cells, {cells[i].x - 18, cells[i].y}) ||
                            occupiedAt(cells, {cells[i].x, cells[i].y + 10}) ||
                            occupiedAt(cells, {cells[i].x, cells[i].y - 10}));
            }
            // Gives null for places at or before the start, which matches the null that cellOf
            // returns for a room that did not fit.
            auto cellAt = [&](int n) { return n >= 1 ? g->layoutCells()[n - 1].get() : nullptr; };
            EXPECT_EQ(g->cellOf("end"), cellAt(d));
            EXPECT_EQ(g->cellOf("loot"), cellAt(d - 2));
            EXPECT_EQ(g->cellOf("mob"), cellAt(d - 3));
            EXPECT_EQ(g->cellOf("mob2"), cellAt(d - 8));
            EXPECT_EQ(g->cellOf("special"), cellAt(d - 11));
            GameObject* upgrade = g->cellOf("upgrade");
            GameObject* buff = g->cellOf("buff");
            // Upgrade and buff share one place, four cells before the end, and a level gets at
            // most one of them. At distance 4 that place is the start, so both are null and the
            // comparison still holds.
            EXPECT_EQ(upgrade ? upgrade : buff, cellAt(d - 4));
            EXPECT_FALSE(upgrade && buff);
            EXPECT_EQ(g->cellOf("corridor"), nullptr);

            // Every cell got its centre, of its kind.
            ASSERT_EQ(g->placedCenters().size(), cells.size());
            // On short walks several of these keys are null and fall together. That does no harm,
            // because the loop below looks up only real cells.
            std::map<GameObject*, std::string> kind{
                {cellAt(d), "centre end"},
                {cellAt(d - 2), "centre loot"},
                {cellAt(d - 3), "centre mob"},
                {cellAt(d - 4), upgrade ? "centre upgrade" : "centre buff"},
                {cellAt(d - 8), "centre mob2"}};
            EXPECT_EQ(g->placedCenters()[0]->name, "centre start");
            for (int n = 1; n <= d; ++n) {
                const std::string& got = g->placedCenters()[static_cast<std::size_t>(n)]->name;
                // The special room is kept out of the map because its cell can be marked and still
                // receive an ordinary centre.
                if (n == d - 11)  // the special room comes up four times in ten
                    EXPECT_TRUE(got == "centre special" || got == "centre potential") << got;
                else
                    EXPECT_EQ(got, kind.count(cellAt(n)) ? kind[cellAt(n)] : "centre potential");
                // Each centre must know the room it belongs to, and that room must stand on the
                // centre's own cell.
                RoomCenter* centre =
                    g->placedCenters()[static_cast<std::size_t>(n)]->GetComponent<RoomCenter>();
                ASSERT_TRUE(centre->theRoom);
                EXPECT_EQ(centre->theRoom->transform().position(),
                          cells[static_cast<std::size_t>(n)]);
            }
            EXPECT_EQ(loggedCount("Room doesn't exist"), 0);
        }
    }
}

TEST_F(LevelGeneratorTest, TheSameSeedGivesTheSameLayoutAndAnotherSeedAnother) {
    const struct {
        int distance;
        bool corridor, free;
    } layouts[] = {{14, false, false}, {0, true, false}, {10, true, true}};
    // Covers the three ways of laying out a level: the free walk, the fixed corridor and the
    // drifting corridor. The fixed one is given 0 because it sets its own distance.
    for (const auto& l : layouts) {
        const auto a = generate(5, l.distance, l.corridor, l.free);
        const auto b = generate(5, l.distance, l.corridor, l.free);
        EXPECT_EQ(a, b);
        // One differing seed out of three is enough, since two seeds may happen to give the same
        // layout.
        bool differs = false;
        for (std::uint64_t seed : {6u, 7u, 8u})
            differs |= generate(seed, l.distance, l.corridor, l.free) != a;
        EXPECT_TRUE(differs);
    }
}

TEST_F(LevelGeneratorTest, TheFixedCorridorAlwaysEndsInASidewaysRunThroughItsCorridor) {
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        Gen* g = nullptr;
        const std::vector<Vec3> cells = generate(seed, 3, true, false, &g);
        ASSERT_EQ(cells.size(), 10u) << "nine cells after the start";
        // The 3 passed in is overwritten: this layout sets the distance itself, and with the start
        // it comes to ten cells.
        EXPECT_EQ(g->distanceToEnd, 8);
        EXPECT_EQ(g->cellOf("loot"), g->layoutCells()[1].get());
        EXPECT_EQ(g->cellOf("mob"), g->layoutCells()[2].get());
        EXPECT_EQ(g->cellOf("mob2"), g->layoutCells()[4].get());
        // Index 7 is cell 8, because layoutCells does not count the start. The outline and centre
        // lists do count it, so the same room is index 8 there.
        EXPECT_EQ(g->cellOf("corridor"), g->layoutCells()[7].get());
        EXPECT_EQ(g->cellOf("end"), g->layoutCells()[8].get());
        // Cells 7, 8 and 9 on one row, 8 between the other two.
        const Vec3 c7 = cells[7], c8 = cells[8], c9 = cells[9];
        EXPECT_FLOAT_EQ(c7.y, c8.y);
        EXPECT_FLOAT_EQ(c8.y, c9.y);
        // Both directions are allowed, but the x values must keep rising or keep falling, so the
        // run never doubles back.
        EXPECT_TRUE((c7.x < c8.x && c8.x < c9.x) || (c7.x > c8.x && c8.x > c9.x));
        // The corridor cell's outline is a corridor exactly when it sits between side neighbours
        // alone.
        const bool sides =
            occupiedAt(cells, {c8.x - 18, c8.y}) && occupiedAt(cells, {c8.x + 18, c8.y});
        const bool vertical =
            occupiedAt(cells, {c8.x, c8.y + 10}) || occupiedAt(cells, {c8.x, c8.y - 10});
        const std::string outline = g->generatedOutlines[8]->name;
        EXPECT_EQ(outline.rfind("Corridor ", 0) == 0, sides && !vertical) << outline;
        EXPECT_EQ(g->placedCenters()[8]->name, "centre corridor");
    }
}

TEST_F(LevelGeneratorTest, TheDriftingCorridorNeverStepsAgainstItsDrift) {
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        Gen* g = nullptr;
        const std::vector<Vec3> cells = generate(seed, 10, true, true, &g);
        ASSERT_EQ(cells.size(), 11u);
        // From cell 2 on, every step keeps to one side (cells[n] is cell n).
        int sign = 0;
        // Compares cell 3 with cell 2 first. Vertical steps have dx = 0 and are passed over; the
        // first sideways step sets the direction that all later ones must share.
        for (std::size_t n = 2; n + 1 < cells.size(); ++n) {
            const float dx = cells[n + 1].x - cells[n].x;
            if (dx == 0) continue;
            const int s = dx > 0 ? 1 : -1;
            if (sign == 0) sign = s;
            EXPECT_EQ(s, sign) << "cell " << n + 1;
        }
        // The mob room is cell 2 and the end cell 10; this layout has neither a loot room nor a
        // special room.
        EXPECT_EQ(g->cellOf("mob"), g->layoutCells()[1].get());
        EXPECT_EQ(g->cellOf("end"), g->layoutCells()[9].get());
        EXPECT_EQ(g->cellOf("loot"), nullptr);
        EXPECT_EQ(g->cellOf("special"), nullptr);
    }
}

TEST_F(LevelGeneratorTest, AMissingOutlineLeavesTheCellItsCentreSoTheLevelStillEnds) {
    Engine::get().reset();
    // The steps of generate() are written out here because the outline lists must be emptied after
    // the generator is wired but before the frame that builds the level.
    Random::seed(3);
    Gen* g = generator();
    g->distanceToEnd = 6;
    // No outline for any room with one neighbour: every dead end (the start among them) is left
    // without one.
    g->rooms.singleUp.clear();
    g->rooms.singleDown.clear();
    g->rooms.singleLeft.clear();
    g->rooms.singleRight.clear();
    frames(1);
    EXPECT_GE(loggedCount("Room doesn't exist"), 1);
    // One centre for the start and one for each of the six cells, even where no outline was found.
    // Without them the level would have no end room.
    ASSERT_EQ(g->placedCenters().size(), 7u);
    EXPECT_EQ(g->placedCenters()[0]->name, "centre start");
    EXPECT_EQ(g->placedCenters()[6]->name, "centre end");
    // The end centre must stand on the end cell itself, since there may be no outline there to
    // take a position from.
    EXPECT_EQ(g->placedCenters()[6]->transform().position(),
              g->cellOf("end")->transform().position());
}

// ---- the shipped generated levels ------------------------------------------------------------

// Whether the level's start reaches its exit over ground that nothing can close: walls and pits
// stay, while dirt, ores, crates and whatever moves can be dug, broken or passed.
bool startReachesExit(const PathGrid& fitted, Vec2 start, Vec2 exit) {
    // Uses the fitted grid's size, node size and position but fills it with its own test of what
    // blocks, so that diggable dirt does not count as a wall.
    GridGraph graph(fitted.width, fitted.depth, fitted.nodeSize,
                    fitted.transform().position().xy());
    std::vector<Collider2D*> hits;
    graph.scan([&](Vec2 c, float size) {
        // The box is a tenth smaller than the node, so a collider that merely touches the node's
        // edge does not block it.
        const float side = size * 0.9f;
        // The mask lets through colliders on layers 0 and 12 only.
        Physics2D::OverlapBoxAll(c, {side, side}, 0, hits, (1u << 0) | (1u << 12));
        // Triggers do not stop movement, and a collider with a rigidbody may move out of the way,
        // so neither blocks a node.
        for (Collider2D* h : hits)
            if (!h->isTrigger() && !h->attachedRigidbody()) return true;
        return false;
    });
    // Nodes with the same region number are connected, so comparing two numbers replaces a path
    // search.
    const int a = graph.regionOf(graph.indexOf(graph.worldToCell(start)));
    const int b = graph.regionOf(graph.indexOf(graph.worldToCell(exit)));
    // The grid's corner lies outside every room: reaching it would mean the walls were not seen.
    const int outside = graph.regionOf(graph.indexOf({0, 0}));
    // Region 0 is refused, because otherwise a start and an exit that both had it would pass as
    // connected.
    return a != 0 && a == b && a != outside;
}

TEST_F(LevelGeneratorTest, EveryGeneratedLevelLeadsFromItsStartToItsExit) {
    for (const char* scene : {"Endless 1", "Endless 2", "Endless 3"}) {
        // Each level adds the list of its cell coordinates. Equal lists collapse into one, so the
        // size counts the different layouts.
        std::set<std::vector<float>> layouts;
        for (std::uint64_t seed = 1; seed <= 6; ++seed) {
            SCOPED_TRACE(std::string(scene) + ", seed " + std::to_string(seed));
            Engine::get().reset();
            // Seeded after the reset and before the scene loads, because the generator draws its
            // numbers while the scene starts up.
            Random::seed(seed);
            clearLog();
            std::string error;
            ASSERT_TRUE(Engine::get().loadSceneNow(scene, &error)) << error;
            frames(3);
            EXPECT_TRUE(errors().empty()) << errors().front();
            Gen* g = Gen::instance.get();
            ASSERT_TRUE(g);
            PathGrid* grid = g->Pathfinder->GetComponent<PathGrid>();
            ASSERT_TRUE(grid->scanned()) << "the session scans the fitted grid";

            std::vector<GameObject*> exits;
            std::vector<float> key;
            for (GameObject* o : Engine::get().objects())
                if (o && o->GetComponent<LevelExit>()) exits.push_back(o);
            for (const Ref<GameObject>& c : g->layoutCells()) {
                key.push_back(c->transform().position().x);
                key.push_back(c->transform().position().y);
                // The grid is fitted to the generated rooms, and a cell outside it would be out of
                // reach for pathfinding.
                EXPECT_TRUE(grid->graph().contains(c->transform().position().xy()));
            }
            layouts.insert(key);
            ASSERT_EQ(exits.size(), 1u);
            // Only x and y are compared, so the exit may lie at a different depth than its cell.
            EXPECT_EQ(exits[0]->transform().position().xy(),
                      g->cellOf("end")->transform().position().xy());
            ASSERT_TRUE(PlayerController::instance);
            EXPECT_TRUE(startReachesExit(*grid,
                                         PlayerController::instance->transform().position().xy(),
                                         exits[0]->transform().position().xy()));
            if (std::string(scene) == "Endless 2") {
                EXPECT_TRUE(g->shopPlaced());
            }
        }
        // Allows one repeated layout among the six seeds; more would suggest that the seed hardly
        // matters.
        EXPECT_GE(layouts.size(), 5u) << scene << ": six seeds, hardly any different levels";
    }
}

// ---- distance switching -----------------------------------------------------------------------

TEST_F(LevelGeneratorTest, CentresAndOutlinesShowTheirContentsOnlyWithinTheirRange) {
    GameObject* player = Engine::get().createObject("Player");
    // The controller is present but disabled, so the player stays exactly where each case puts it.
    player->AddComponent<PlayerController>()->setEnabled(false);
    auto child = [](GameObject* parent, const char* name) {
        GameObject* o = Engine::get().createObject(name, &parent->transform());
        return o;
    };
    GameObject* near = Engine::get().createObject("Centre");
    // Left at its default ranges: the cases below show the enemies switching at 20 and the
    // contents at 25.
    RoomCenter* plain = near->AddComponent<RoomCenter>();
    plain->Contents = child(near, "Contents");
    plain->Enemies = child(near, "Enemies");

    GameObject* far = Engine::get().createObject("Far Centre");
    far->transform().setPosition({100, 0, 0});
    RoomCenter* ranged = far->AddComponent<RoomCenter>();
    ranged->Contents = child(far, "Contents");
    ranged->Enemies = child(far, "Enemies");
    // The distance is taken from this point at x = 110, not from the centre object at 100. The
    // player at 80.5 is therefore 29.5 away, just inside the range of 30.
    ranged->centerPoint = child(far, "Point");
    ranged->centerPoint->transform().setPosition({110, 0, 0});
    // Sets the range of the contents. Enemies of this centre stay on further out, up to 50,
    // whereas those of the plain centre go off before its contents do.
    ranged->Distance = 30;

    GameObject* room = Engine::get().createObject("Outline");
    RoomOutlines* outline = room->AddComponent<RoomOutlines>();
    outline->Contents = child(room, "Contents");
    GameObject* room10 = Engine::get().createObject("Outline 10");
    RoomOutlines* outline10 = room10->AddComponent<RoomOutlines>();
    outline10->Contents = child(room10, "Contents");
    // A range of its own, so that the cases at 9.9 and 10.1 change this outline and leave the
    // default one showing.
    outline10->playerDistance = 10;

    struct Case {
        float x;
        bool contents, enemies, rangedContents, rangedEnemies, outline, outline10;
    } cases[] = {
        {5, true, true, false, false, true, true},
        {9.9f, true, true, false, false, true, true},
        {10.1f, true, true, false, false, true, false},
        {19.9f, true, true, false, false, true, false},
        {20.1f, true, false, false, false, true, false},
        {24.9f, true, false, false, false, true, false},
        {25.1f, false, false, false, false, false, false},
        {60.5f, false, false, false, true, false, false},  // 49.5 from the far centre's point
        {80.5f, false, false, true, true, false, false},   // 29.5 from it
        {150, false, false, false, true, false, false},    // 40 past it
        {0, true, true, false, false, true, true},         // 110 from it: its enemies go at 50
    };
    // The cases share the same objects and run in order, so the last one, back at 0, also shows
    // that contents switched off earlier come on again.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        player->transform().setPosition({c.x, 0, 0});
        // The switching happens during a frame, so the states are read only after one has run.
        frames(1);
        EXPECT_EQ(plain->Contents->activeSelf(), c.contents);
        EXPECT_EQ(plain->Enemies->activeSelf(), c.enemies);
        EXPECT_EQ(ranged->Contents->activeSelf(), c.rangedContents);
        EXPECT_EQ(ranged->Enemies->activeSelf(), c.rangedEnemies);
        EXPECT_EQ(outline->Contents->activeSelf(), c.outline);
        EXPECT_EQ(outline10->Contents->activeSelf(), c.outline10);
    }
    // The range of the outline that was given none, which is why it goes off between 24.9 and
    // 25.1.
    EXPECT_EQ(outline->playerDistance, 25);
}

}  // namespace
}  // namespace md
