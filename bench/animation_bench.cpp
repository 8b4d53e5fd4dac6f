// The animation step with many animators: the pistol controller (sprite frames, a recoil
// position track, a spin rotation), half of the guns firing so that transitions and state
// changes happen all the time. Reported per frame; divide by the count for the cost of one.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"

namespace {

using namespace md;

void buildGuns(int count) {
    Engine::get().reset();
    for (int i = 0; i < count; ++i) {
        GameObject* o = Engine::get().createObject("Gun " + std::to_string(i));
        o->SetActive(false);
        o->AddComponent<SpriteRenderer>();
        auto* a = o->AddComponent<Animator>();
        a->controller = "Guns/Pistol";
        o->SetActive(true);
        a->SetBool("isFiring", i % 2 == 0);
        a->SetBool("isSpin", i % 7 == 0);
    }
}

void BM_AnimatorFrame(benchmark::State& state) {
    Log::setConsoleLevel(LogLevel::Error);
    const int count = static_cast<int>(state.range(0));
    buildGuns(count);
    for (int i = 0; i < 60; ++i) Engine::get().frame(1.0 / 60.0);  // warm: bindings resolved
    for (auto _ : state) Engine::get().frame(1.0 / 60.0);
    state.counters["animators"] = AnimationSystem::instance().runningCount();
    state.counters["ns_per_animator"] =
        benchmark::Counter(static_cast<double>(count) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    Engine::get().reset();
}
BENCHMARK(BM_AnimatorFrame)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
