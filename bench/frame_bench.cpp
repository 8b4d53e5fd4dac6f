// The whole frame of the shipped scenes as a player meets them: the scene loaded, one second
// to settle, then 600 frames of 1/60 s with the fire button held and the mouse to the hero's
// right (the gun fires into the dirt and whatever stands there), each frame drawn offscreen at
// 1280x720 as a headless run draws it. One iteration is the whole run of one scene.
//   logic_ms         median thread CPU of Engine::frame (logic, physics, animation, visibility)
//   p99_logic_ms     its 99th percentile;  worst_logic_ms  its slowest frame
//   draw_ms          median thread CPU of the drawing
//   draw_calls       median of what a frame's drawing hands the renderer one call at a time
//   allocs_per_frame heap allocations a frame over the 600 frames (the first second left out)
// BM_Frame_RaidPeak is the raid scene brought up to 200 living enemies first (its waves sent
// every half second, the clock held and the hero kept from harm, untimed), then the same fight
// with the oldest enemies beyond 200 sent away each frame.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "enemies/EnemyController.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/DataFolder.h"
#include "engine/render/Presenter.h"
#include "player/PlayerHealth.h"
#include "progression/SaveSystem.h"
#include "run/LevelManager.h"
#include "run/TimerController.h"
#include "support/AllocationCounter.h"

namespace md {
namespace {

constexpr double kStep = 1.0 / 60.0;
constexpr int kSettleFrames = 60;
constexpr int kFrames = 600;
constexpr std::size_t kRaidPeak = 200;

std::vector<GameObject*> living;

std::size_t livingEnemies() {
    living.clear();
    for (GameObject* o : FindGameObjectsWithTag("Enemy"))
        if (auto* e = o->GetComponent<EnemyController>(); e && e->health > 0) living.push_back(o);
    return living.size();
}

// The raid's clock never runs out and its hero never falls; the waves go on, and the oldest
// enemies beyond the peak go, so the fight stays at its peak instead of growing.
void holdTheRaid() {
    if (TimerController* t = TimerController::instance.get()) t->timeValue = 100;
    if (PlayerHealth* h = PlayerHealth::instance.get()) h->invincCount = 10;
    livingEnemies();
    for (std::size_t i = 0; living.size() > kRaidPeak && i < living.size() - kRaidPeak; ++i)
        Destroy(living[i]);
}

bool bringUpTheRaid() {
    Engine::get().frame(kStep);
    LevelManager* session = LevelManager::instance.get();
    if (!session) return false;
    session->spawnTime = 0.5f;
    for (int i = 0; i < 60 * 180 && livingEnemies() < kRaidPeak; ++i) {
        holdTheRaid();
        Input::beginFrame();
        Engine::get().frame(kStep);
        SaveSystem::pollOutcomes();
    }
    return livingEnemies() >= kRaidPeak;
}

double threadCpuMs() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const auto i = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

std::unique_ptr<Presenter> openPresenter() {
    std::unique_ptr<Presenter> p = createPresenter();
    PresenterOptions o;
    o.headless = true;
    std::string error;
    if (!p || !p->open(o, &error)) return nullptr;
    return p;
}

}  // namespace

void BM_Frame(benchmark::State& state, const char* scene, bool raid) {
    Log::setConsoleLevel(LogLevel::Error);
    static std::unique_ptr<Presenter> presenter = openPresenter();
    if (!presenter) {
        state.SkipWithError("no headless presenter");
        return;
    }
    // A profile of its own, away from the player's.
    static const std::string data = [] {
        const auto dir = std::filesystem::temp_directory_path() / "md-frame-bench";
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        DataFolder::setOverride(dir.string());
        return dir.string();
    }();
    SaveSystem::startWriter();
    Input::setScreenSize(1280, 720);
    std::vector<double> logic, draw, calls;
    long allocs = 0;
    for (auto _ : state) {
        Engine::get().reset();
        std::string error;
        if (!Engine::get().loadSceneNow(scene, &error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        if (raid && !bringUpTheRaid()) {
            state.SkipWithError("the raid never reached its peak");
            break;
        }
        Input::setMousePosition({1100, 360});
        Input::setMouseButton(0, true);
        for (int i = 0; i < kSettleFrames + kFrames; ++i) {
            const bool counted = i >= kSettleFrames;
            if (raid) holdTheRaid();
            Input::beginFrame();
            if (counted) test::startCountingAllocations();
            double t0 = threadCpuMs();
            Engine::get().frame(kStep);
            double t1 = threadCpuMs();
            presenter->draw();
            double t2 = threadCpuMs();
            if (counted) allocs += test::stopCountingAllocations();
            SaveSystem::pollOutcomes();
            if (counted) {
                logic.push_back(t1 - t0);
                draw.push_back(t2 - t1);
                calls.push_back(presenter->drawCalls());
            }
        }
        Input::setMouseButton(0, false);
    }
    SaveSystem::stopWriter();
    const double frames = static_cast<double>(logic.size());
    state.counters["logic_ms"] = percentile(logic, 0.5);
    state.counters["p99_logic_ms"] = percentile(logic, 0.99);
    state.counters["worst_logic_ms"] = percentile(logic, 1.0);
    state.counters["draw_ms"] = percentile(draw, 0.5);
    state.counters["draw_calls"] = percentile(calls, 0.5);
    state.counters["allocs_per_frame"] = frames > 0 ? static_cast<double>(allocs) / frames : 0;
}

}  // namespace md

int main(int argc, char** argv) {
    struct Scene {
        const char* name;
        const char* file;
        bool raid;
    };
    for (const Scene& s :
         {Scene{"BM_Frame_Camp", "0", false}, Scene{"BM_Frame_Burrow", "1", false},
          Scene{"BM_Frame_GlowrootHollow", "2", false}, Scene{"BM_Frame_BoneVault", "3", false},
          Scene{"BM_Frame_RaidPeak", "Raid Depth 1", true}})
        benchmark::RegisterBenchmark(s.name, md::BM_Frame, s.file, s.raid)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
