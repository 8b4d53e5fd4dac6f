// What a scene switch costs once the game has been through it before: the camp and the levels
// each entered a first time (templates read, clips decoded, controllers parsed), then entered
// again from another scene, as a player does on every run after the first.
//   switch_ms         thread CPU of the frame that switches (old scene out, new one built and
//                     awake), the number the player feels as a hitch
//   first_frame_ms    thread CPU of the frame after it, where the new scene's Starts run
//   switch_allocs     heap allocations of the switching frame;  first_frame_allocs  of the next
//   cold_switch_ms    the first switch into the scene in the process, for comparison
// Sound is open on the dummy driver, so clip decoding counts as it does on a device.
#include <benchmark/benchmark.h>
#include <time.h>

#include <filesystem>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/DataFolder.h"
#include "progression/SaveSystem.h"
#include "support/AllocationCounter.h"

namespace md {
namespace {

constexpr double kStep = 1.0 / 60.0;
constexpr int kStayFrames = 30;

double threadCpuMs() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

void stay(int frames) {
    for (int i = 0; i < frames; ++i) {
        Input::beginFrame();
        Engine::get().frame(kStep);
        SaveSystem::pollOutcomes();
    }
}

struct Switch {
    double ms = 0;
    long allocs = 0;
    double firstMs = 0;
    long firstAllocs = 0;
};

// Asks for the scene and runs the frame that switches to it, then the frame after.
Switch switchTo(const char* scene) {
    Switch s;
    Engine::get().loadScene(scene);
    Input::beginFrame();
    test::startCountingAllocations();
    double t0 = threadCpuMs();
    Engine::get().frame(kStep);
    s.ms = threadCpuMs() - t0;
    s.allocs = test::stopCountingAllocations();
    SaveSystem::pollOutcomes();
    Input::beginFrame();
    test::startCountingAllocations();
    t0 = threadCpuMs();
    Engine::get().frame(kStep);
    s.firstMs = threadCpuMs() - t0;
    s.firstAllocs = test::stopCountingAllocations();
    SaveSystem::pollOutcomes();
    return s;
}

}  // namespace

void BM_Switch(benchmark::State& state, const char* scene, const char* from) {
    Log::setConsoleLevel(LogLevel::Error);
    static const bool sound = Audio::open(true);
    (void)sound;
    static const std::string data = [] {
        const auto dir = std::filesystem::temp_directory_path() / "md-switch-bench";
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        DataFolder::setOverride(dir.string());
        return dir.string();
    }();
    SaveSystem::startWriter();
    Input::setScreenSize(1280, 720);
    Switch cold, warm;
    for (auto _ : state) {
        // A fresh session each time: every cache the engine keeps per session starts empty.
        Engine::get().reset();
        Audio::close();
        Audio::open(true);
        std::string error;
        if (!Engine::get().loadSceneNow(from, &error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        stay(kStayFrames);
        cold = switchTo(scene);
        if (Engine::get().activeSceneName() != scene) {
            state.SkipWithError("the scene did not load");
            break;
        }
        stay(kStayFrames);
        switchTo(from);
        stay(kStayFrames);
        warm = switchTo(scene);
        stay(kStayFrames);
    }
    SaveSystem::stopWriter();
    state.counters["switch_ms"] = warm.ms;
    state.counters["first_frame_ms"] = warm.firstMs;
    state.counters["switch_allocs"] = static_cast<double>(warm.allocs);
    state.counters["first_frame_allocs"] = static_cast<double>(warm.firstAllocs);
    state.counters["cold_switch_ms"] = cold.ms;
}

}  // namespace md

int main(int argc, char** argv) {
    struct Case {
        const char* name;
        const char* scene;
        const char* from;
    };
    for (const Case& c :
         {Case{"BM_Switch_Camp", "0", "1"}, Case{"BM_Switch_Burrow", "1", "0"},
          Case{"BM_Switch_GlowrootHollow", "2", "1"}, Case{"BM_Switch_BoneVault", "3", "2"},
          Case{"BM_Switch_WardensCrypt", "4", "3"}})
        benchmark::RegisterBenchmark(c.name, md::BM_Switch, c.scene, c.from)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->Repetitions(3)
            ->ReportAggregatesOnly(true);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
