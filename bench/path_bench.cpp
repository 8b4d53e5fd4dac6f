// Grid path-finding costs: one long search across a large level, a crowd of agents asking for
// paths on a room-sized grid, and the rescan that follows a dug tile.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <random>
#include <vector>

#include "engine/pathfinding/GridGraph.h"
#include "engine/pathfinding/GridPathfinder.h"
#include "engine/pathfinding/PathAgent.h"

using namespace md;

// Every allocation in the program is counted, so the benches can show that warmed-up queries
// allocate nothing.
namespace {
std::atomic<long long> gAllocations{0};
}  // namespace

void* operator new(std::size_t size) {
    ++gAllocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

// Rooms of 16 nodes with walls one node thick, two doorways per wall, and scattered single
// blocks inside: the shape of a dug-out level rather than uniform noise.
GridGraph roomsLevel(int side, int scatterPercent, std::uint32_t seed) {
    GridGraph g(side, side, 1.0f, {0.5f * side, 0.5f * side});
    std::mt19937 rng(seed);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const bool wallX = x % 16 == 15, wallY = y % 16 == 15;
            const bool doorX = wallX && (y % 16 == 4 || y % 16 == 11);
            const bool doorY = wallY && (x % 16 == 3 || x % 16 == 12);
            bool solid = (wallX && !doorX) || (wallY && !doorY);
            if (!wallX && !wallY && static_cast<int>(rng() % 100) < scatterPercent) solid = true;
            g.setWalkable({x, y}, !solid);
        }
    }
    return g;
}

// Rooms as above whose floors carry patches of undug dirt: rectangles of 2 to 5 nodes a side
// covering about a fifth of each room.
GridGraph dirtLevel(int side, std::uint32_t seed) {
    GridGraph g = roomsLevel(side, 0, seed);
    std::mt19937 rng(seed);
    const int patches = side * side / 16 / 5;
    for (int i = 0; i < patches; ++i) {
        const int w = 2 + static_cast<int>(rng() % 4), h = 2 + static_cast<int>(rng() % 4);
        const int x0 = static_cast<int>(rng() % side), y0 = static_cast<int>(rng() % side);
        for (int y = y0; y < y0 + h && y < side; ++y) {
            for (int x = x0; x < x0 + w && x < side; ++x) {
                // Doorways stay dug so the rooms keep their connections.
                if (x % 16 != 15 && y % 16 != 15) g.setWalkable({x, y}, false);
            }
        }
    }
    return g;
}

// Uniform noise, the hardest case for jumping searches (every block makes branch points). The
// first seed from `seed` on whose corners connect.
GridGraph scatterLevel(int side, int solidPercent, std::uint32_t seed) {
    for (;; ++seed) {
        GridGraph g(side, side, 1.0f, {0.5f * side, 0.5f * side});
        std::mt19937 rng(seed);
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                g.setWalkable({x, y}, static_cast<int>(rng() % 100) >= solidPercent);
            }
        }
        g.setWalkable({1, 1}, true);
        g.setWalkable({side - 2, side - 2}, true);
        if (g.regionOf(g.indexOf({1, 1})) == g.regionOf(g.indexOf({side - 2, side - 2}))) return g;
    }
}

void crossGrid(benchmark::State& state, GridGraph g, bool simplify) {
    const Vec2 from{1.5f, 1.5f}, to{g.width() - 1.5f, g.depth() - 1.5f};
    g.setWalkable(g.worldToCell(from), true);
    g.setWalkable(g.worldToCell(to), true);
    GridPathfinder finder(&g);
    finder.simplify = simplify;
    std::vector<Vec2> path;
    if (finder.findPath(from, to, path) != PathStatus::Found) {
        state.SkipWithError("no path across the test level");
        return;
    }
    const long long before = gAllocations;
    for (auto _ : state) {
        finder.findPath(from, to, path);
        benchmark::DoNotOptimize(path.data());
    }
    state.counters["allocs"] = static_cast<double>(gAllocations - before);
    state.counters["expanded"] = finder.lastQuery().expandedNodes;
    state.counters["waypoints"] = static_cast<double>(path.size());
}

void BM_Path128Rooms(benchmark::State& state) {
    crossGrid(state, roomsLevel(128, 15, 7), true);
}
void BM_Path128RoomsUnsmoothed(benchmark::State& state) {
    crossGrid(state, roomsLevel(128, 15, 7), false);
}
void BM_Path128Scatter25(benchmark::State& state) {
    crossGrid(state, scatterLevel(128, 25, 11), true);
}
void BM_Path128Dirt(benchmark::State& state) {
    crossGrid(state, dirtLevel(128, 21), true);
}
void BM_Path128Open(benchmark::State& state) {
    crossGrid(state, roomsLevel(128, 0, 1), true);
}

// 200 enemies on a 64 x 64 level each asking for a path to the player once.
void BM_Paths200Agents64(benchmark::State& state) {
    GridGraph g = roomsLevel(64, 15, 3);
    GridPathfinder finder(&g);
    std::mt19937 rng(5);
    std::vector<Vec2> starts;
    while (starts.size() < 200) {
        const GridCell c{static_cast<int>(rng() % 64), static_cast<int>(rng() % 64)};
        if (g.isWalkable(c)) starts.push_back(g.cellToWorld(c));
    }
    const Vec2 players[] = {{32.5f, 32.5f}, {5.5f, 60.5f}, {58.5f, 3.5f}};
    std::vector<Vec2> path;
    int round = 0, found = 0;
    for (const Vec2& p : players) {
        for (const Vec2& s : starts) finder.findPath(s, p, path);  // warm up
    }
    const long long before = gAllocations;
    for (auto _ : state) {
        const Vec2 player = players[round++ % 3];
        for (const Vec2& s : starts) {
            found += finder.findPath(s, player, path) == PathStatus::Found;
            benchmark::DoNotOptimize(path.data());
        }
    }
    state.counters["allocs"] = static_cast<double>(gAllocations - before);
    state.counters["found/batch"] = static_cast<double>(found) / state.iterations();
    state.counters["paths"] =
        benchmark::Counter(200.0 * state.iterations(), benchmark::Counter::kIsRate);
}

// One game frame of 200 agents chasing a moving player: re-plans are spread by the interval.
void BM_AgentFrame200On64(benchmark::State& state) {
    GridGraph g = roomsLevel(64, 15, 3);
    GridPathfinder finder(&g);
    std::mt19937 rng(9);
    std::vector<PathAgent> agents;
    std::vector<Vec2> positions;
    while (agents.size() < 200) {
        const GridCell c{static_cast<int>(rng() % 64), static_cast<int>(rng() % 64)};
        if (!g.isWalkable(c)) continue;
        PathAgent& a = agents.emplace_back(&finder);
        a.maxSpeed = 3.0f;
        positions.push_back(g.cellToWorld(c));
    }
    const float dt = 1.0f / 60.0f;
    float t = 0.0f;
    for (auto _ : state) {
        t += dt;
        const Vec2 player{32.0f + 20.0f * std::cos(t * 0.3f), 32.0f + 20.0f * std::sin(t * 0.3f)};
        for (std::size_t i = 0; i < agents.size(); ++i) {
            agents[i].setDestination(player);
            positions[i] = agents[i].update(positions[i], dt).nextPosition;
        }
    }
    int searches = 0;
    for (const PathAgent& a : agents) searches += a.searchCount();
    state.counters["searches/frame"] = static_cast<double>(searches) / state.iterations();
}

// A dug tile: rescan its node, then the next path query (which re-syncs and relabels regions).
void BM_DigThenPath128(benchmark::State& state) {
    GridGraph g = roomsLevel(128, 15, 7);
    GridPathfinder finder(&g);
    std::vector<Vec2> path;
    bool open = false;
    const Vec2 tileLo{15.0f, 40.0f}, tileHi{16.0f, 41.0f};  // a piece of a room wall
    auto blocked = [&](Vec2, float) { return !open; };
    for (auto _ : state) {
        open = !open;
        g.updateRegion(tileLo, tileHi, blocked);
        finder.findPath({1.5f, 1.5f}, {30.5f, 30.5f}, path);
        benchmark::DoNotOptimize(path.data());
    }
}

void BM_Scan128(benchmark::State& state) {
    GridGraph g(128, 128, 1.0f, {64, 64});
    int n = 0;
    auto blocked = [&](Vec2 c, float) {
        return ((static_cast<int>(c.x) ^ static_cast<int>(c.y)) & 7) == 0;
    };
    for (auto _ : state) {
        g.scan(blocked);
        benchmark::DoNotOptimize(++n);
    }
}

}  // namespace

BENCHMARK(BM_Path128Rooms)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Path128RoomsUnsmoothed)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Path128Scatter25)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Path128Dirt)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Path128Open)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Paths200Agents64)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AgentFrame200On64)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DigThenPath128)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Scan128)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
