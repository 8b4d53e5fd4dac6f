// 200 enemies chasing the player along paths on a 64x64 grid with pillars, the player circling.
// One iteration is one 1/60 s frame. The cases split the frame's cost:
//   BM_EnemyLogic   the enemies' own frame update (the state machine, velocity, animation flags);
//   BM_PathFinding  the destination setters and path agents (searches, repaths, steering);
//   BM_Physics      a whole engine frame with enemy logic and path-finding switched off, so the
//                   bodies keep moving and colliding (physics plus the engine's bookkeeping);
//   BM_WholeFrame   a whole engine frame with everything on.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "enemies/EnemyController.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/pathfinding/PathComponents.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "player/PlayerController.h"

#include "RatioSummary.h"

namespace md {
namespace {

constexpr int kGrid = 64;
constexpr int kEnemies = 200;
constexpr int kWallLayer = 0;
constexpr float kStep = 1.0f / 60.0f;

struct Arena {
    GameObject* player = nullptr;
    std::vector<EnemyController*> enemies;
    std::vector<DestinationSetter*> setters;
    std::vector<PathMover*> movers;
    float clock = 0;

    Arena() {
        Log::setConsoleLevel(LogLevel::Error);
        Engine& engine = Engine::get();
        engine.reset();
        Physics2D::setGravity({0, 0});
        // Pillars every fourth cell, leaving corridors between them.
        for (int i = 2; i < kGrid - 2; i += 4)
            for (int j = 2; j < kGrid - 2; j += 4) {
                GameObject* t = engine.createObject("Tile");
                t->setLayer(kWallLayer);
                t->transform().setPosition({i - kGrid / 2 + 0.5f, j - kGrid / 2 + 0.5f, 0});
                t->AddComponent<BoxCollider2D>();
            }
        GameObject* g = engine.createObject("Grid");
        auto* grid = g->AddComponent<PathGrid>();
        grid->obstacleLayers = {kWallLayer};
        grid->Scan();

        player = engine.createObject("Player");
        player->setTag("Player");
        player->AddComponent<PlayerController>();
        int placed = 0;
        for (int k = 0; placed < kEnemies; ++k) {
            const int i = (k * 7) % kGrid, j = (k * 13 + k / kGrid) % kGrid;
            if (i % 4 == 2 && j % 4 == 2) continue;  // a pillar
            GameObject* o = engine.createObject("Enemy");
            o->setTag("Enemy");
            o->transform().setPosition({i - kGrid / 2 + 0.5f, j - kGrid / 2 + 0.5f, 0});
            auto* rb = o->AddComponent<Rigidbody2D>();
            rb->setGravityScale(0);
            rb->setFreezeRotation(true);
            o->AddComponent<CircleCollider2D>();
            auto* e = o->AddComponent<EnemyController>();
            e->theRB = rb;
            e->shouldChasePlayer = true;
            e->rangeToChasePlayer = 200;
            e->moveSpeed = 3;
            e->global = true;
            e->visible = true;
            setters.push_back(o->AddComponent<DestinationSetter>());
            movers.push_back(o->AddComponent<PathMover>());
            enemies.push_back(e);
            ++placed;
        }
        for (int f = 0; f < 60; ++f) frame();  // starts, first searches
    }
    ~Arena() { Engine::get().reset(); }

    void movePlayer() {
        clock += kStep;
        player->transform().setPosition(
            {12 * std::cos(clock * 0.5f), 12 * std::sin(clock * 0.5f), 0});
    }
    void frame() {
        movePlayer();
        Engine::get().frame(kStep);
    }
    void enable(bool logic, bool paths) {
        for (auto* e : enemies) e->setEnabled(logic);
        for (auto* s : setters) s->setEnabled(paths);
        for (auto* m : movers) m->setEnabled(paths);
    }
};

void BM_EnemyLogic(benchmark::State& state) {
    Arena a;
    // The engine frame leaves the enemies to the timed loop, so each updates once a frame.
    a.enable(false, true);
    for (auto _ : state) {
        state.PauseTiming();
        a.frame();  // the world moves on; only the enemies' updates below are timed
        state.ResumeTiming();
        for (EnemyController* e : a.enemies) e->Update();
    }
    state.counters["enemies"] = kEnemies;
}

void BM_PathFinding(benchmark::State& state) {
    Arena a;
    a.enable(true, false);  // the engine frame leaves the agents to the timed loop
    for (auto _ : state) {
        state.PauseTiming();
        a.frame();
        state.ResumeTiming();
        for (int i = 0; i < kEnemies; ++i) {
            a.setters[i]->Update();
            a.movers[i]->Update();
        }
    }
    int searches = 0;
    for (PathMover* m : a.movers) searches += m->agent().searchCount();
    state.counters["searches/frame"] = double(searches) / double(state.iterations() + 60);
}

void BM_Physics(benchmark::State& state) {
    Arena a;
    a.enable(false, false);
    for (auto _ : state) a.frame();
    state.counters["touching"] = Physics2D::stats().touchingPairs;
}

void BM_WholeFrame(benchmark::State& state) {
    Arena a;
    for (auto _ : state) a.frame();
}

}  // namespace

BENCHMARK(BM_EnemyLogic)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PathFinding)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Physics)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WholeFrame)->Unit(benchmark::kMicrosecond);

}  // namespace md

int main(int argc, char** argv) {
    return md::bench::runWithSummary(argc, argv, [](const md::bench::CaseTimes& t) {
        // The enemies' and the agents' share next to physics and the whole frame, and the enemy
        // logic against its budget.
        const double logic = t("BM_EnemyLogic"), paths = t("BM_PathFinding"),
                     physics = t("BM_Physics"), whole = t("BM_WholeFrame");
        if (logic <= 0 || paths <= 0 || physics <= 0 || whole <= 0) return;
        std::printf(
            "\n%d enemies, per frame: enemy logic %.3f ms (goal < 0.5), path-finding %.3f ms, "
            "physics %.3f ms, whole frame %.3f ms\n"
            "ratios: logic/physics %.2f, paths/physics %.2f, (logic+paths)/whole frame %.2f\n",
            md::kEnemies, logic / 1000, paths / 1000, physics / 1000, whole / 1000, logic / physics,
            paths / physics, (logic + paths) / whole);
    });
}
