// What a generated level costs, measured against the story level it stands beside:
//   BM_Generate20       laying out a 20-room random walk with the shipped room kit (the walk,
//                       the outlines, the centres and every tile they bring), one seed per
//                       iteration; the scene's other objects are loaded outside the timing;
//   BM_LoadStoryLevel   loading "1" (The Burrow) and its first frame, for scale;
//   BM_Rescan20         one full scan of the path grid fitted to that 20-room level;
//   BM_ScanStoryLevel   one full scan of The Burrow's grid;
//   BM_Rooms100         a frame of 100 room centres and 100 outlines switching their contents
//                       while the player walks past them;
//   BM_NoRooms          the same frame without the rooms.
// The summary gives the generation and the scan against the story level's, and the switching's
// own cost a frame (rooms minus no rooms).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/pathfinding/PathComponents.h"
#include "engine/platform/DataFolder.h"
#include "player/PlayerController.h"
#include "world/LevelGeneratorEndless.h"
#include "world/RoomCenter.h"
#include "world/RoomOutlines.h"

#include "RatioSummary.h"

namespace md {
namespace {

constexpr double kStep = 1.0 / 60.0;
constexpr int kRooms = 20;

// Loads the random-walk level with its generator held back, so that only the layout is timed.
LevelGeneratorEndless* loadHeldBack(benchmark::State& state, std::uint64_t seed) {
    Engine::get().reset();
    Random::seed(seed);
    std::string error;
    if (!Engine::get().loadSceneNow("Endless 1", &error)) {
        state.SkipWithError(error.c_str());
        return nullptr;
    }
    auto* g = Engine::get().findObjectOfType<LevelGeneratorEndless>(true);
    if (!g) state.SkipWithError("no generator in the scene");
    if (g) g->distanceToEnd = kRooms;
    return g;
}

void BM_Generate20(benchmark::State& state) {
    Log::setConsoleLevel(LogLevel::Error);
    std::uint64_t seed = 1;
    std::size_t objects = 0;
    for (auto _ : state) {
        state.PauseTiming();
        LevelGeneratorEndless* g = loadHeldBack(state, seed++);
        if (!g) return;
        g->setEnabled(false);
        const std::size_t before = Engine::get().objects().size();
        state.ResumeTiming();
        g->Start();
        state.PauseTiming();
        objects = Engine::get().objects().size() - before;
        Engine::get().reset();
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_Generate20)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_LoadStoryLevel(benchmark::State& state) {
    Log::setConsoleLevel(LogLevel::Error);
    for (auto _ : state) {
        state.PauseTiming();
        Engine::get().reset();
        Random::seed(1);
        state.ResumeTiming();
        std::string error;
        if (!Engine::get().loadSceneNow("1", &error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        Engine::get().frame(kStep);
    }
    Engine::get().reset();
}
BENCHMARK(BM_LoadStoryLevel)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void scanLoop(benchmark::State& state, PathGrid* grid) {
    if (!grid) {
        state.SkipWithError("no path grid");
        return;
    }
    for (auto _ : state) grid->Scan();
    state.counters["nodes"] = grid->graph().nodeCount();
    Engine::get().reset();
}

void BM_Rescan20(benchmark::State& state) {
    Log::setConsoleLevel(LogLevel::Error);
    LevelGeneratorEndless* g = loadHeldBack(state, 7);
    if (!g) return;
    for (int i = 0; i < 3; ++i) Engine::get().frame(kStep);
    scanLoop(state, g->Pathfinder ? g->Pathfinder->GetComponent<PathGrid>() : nullptr);
}
BENCHMARK(BM_Rescan20)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_ScanStoryLevel(benchmark::State& state) {
    Log::setConsoleLevel(LogLevel::Error);
    Engine::get().reset();
    std::string error;
    if (!Engine::get().loadSceneNow("1", &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (int i = 0; i < 3; ++i) Engine::get().frame(kStep);
    scanLoop(state, Engine::get().findObjectOfType<PathGrid>());
}
BENCHMARK(BM_ScanStoryLevel)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// A row of rooms 18 units apart, each a centre and an outline with a few things to switch; the
// player walks along the row and back.
void switching(benchmark::State& state, bool rooms) {
    Log::setConsoleLevel(LogLevel::Error);
    Engine::get().reset();
    GameObject* player = Engine::get().createObject("Player");
    player->AddComponent<PlayerController>()->setEnabled(false);
    if (rooms) {
        for (int i = 0; i < 100; ++i) {
            const Vec3 at{i * 18.0f, 0, 0};
            GameObject* c = Engine::get().createObject("Centre");
            c->transform().setPosition(at);
            RoomCenter* centre = c->AddComponent<RoomCenter>();
            centre->Contents = Engine::get().createObject("Contents", &c->transform());
            centre->Enemies = Engine::get().createObject("Enemies", &c->transform());
            for (int k = 0; k < 4; ++k) {
                Engine::get().createObject("Thing", &centre->Contents->transform());
                Engine::get().createObject("Enemy", &centre->Enemies->transform());
            }
            GameObject* o = Engine::get().createObject("Outline");
            o->transform().setPosition(at);
            RoomOutlines* outline = o->AddComponent<RoomOutlines>();
            outline->Contents = Engine::get().createObject("Contents", &o->transform());
            for (int k = 0; k < 2; ++k)
                Engine::get().createObject("Torch", &outline->Contents->transform());
        }
    }
    Engine::get().frame(kStep);
    float x = 0, step = 0.07f;
    for (auto _ : state) {
        x += step;
        if (x > 1800 || x < 0) step = -step;
        player->transform().setPosition({x, 0, 0});
        Engine::get().frame(kStep);
    }
    Engine::get().reset();
}

void BM_Rooms100(benchmark::State& state) {
    switching(state, true);
}
BENCHMARK(BM_Rooms100)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

void BM_NoRooms(benchmark::State& state) {
    switching(state, false);
}
BENCHMARK(BM_NoRooms)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace
}  // namespace md

int main(int argc, char** argv) {
    md::DataFolder::setOverride(
        (std::filesystem::temp_directory_path() / "marrowdeep-generator-bench").string());
    return md::bench::runWithSummary(argc, argv, [](const md::bench::CaseTimes& t) {
        const double gen = t("BM_Generate20"), load = t("BM_LoadStoryLevel");
        const double rescan = t("BM_Rescan20"), scan = t("BM_ScanStoryLevel");
        const double rooms = t("BM_Rooms100"), none = t("BM_NoRooms");
        std::printf("\n");
        if (gen > 0 && load > 0)
            std::printf("20-room layout %.3f ms, the story level's load %.3f ms: ratio %.2f\n", gen,
                        load, gen / load);
        if (rescan > 0 && scan > 0)
            std::printf("its path-grid scan %.3f ms, the story level's %.3f ms: ratio %.2f\n",
                        rescan, scan, rescan / scan);
        if (rooms > 0 && none > 0)
            std::printf(
                "switching 100 rooms: %.4f ms a frame (%.1f us with them, %.1f us without)\n",
                (rooms - none) / 1000, rooms, none);
    });
}
