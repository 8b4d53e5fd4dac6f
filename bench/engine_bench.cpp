// The engine's per-frame overhead: component updates, and spawning and destroying objects.
// Heap allocations are counted so a steady frame can be seen to allocate nothing.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/core/Engine.h"
#include "engine/core/SceneLoader.h"

static std::atomic<long long> gAllocations{0};

void* operator new(std::size_t n) {
    ++gAllocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace md {

class BenchMover : public Component {
    MD_COMPONENT(BenchMover, Component)
    float speed = 1;
    float travelled = 0;
    void Update() override { travelled += speed * Time::deltaTime(); }
};
MD_REGISTER_COMPONENT(BenchMover)

static void BM_UpdateComponents(benchmark::State& state) {
    Engine& e = Engine::get();
    e.reset();
    const int count = 10000;
    for (int i = 0; i < count / 2; ++i) {
        GameObject* o = e.createObject("Mover");
        o->AddComponent<BenchMover>();
        o->AddComponent<BenchMover>();
    }
    e.frame(1.0 / 60);  // Start everything
    e.frame(1.0 / 60);
    // Allocations are counted over a run of frames of our own, outside the timing loop, so the
    // benchmark library's bookkeeping does not show up in the figure.
    long long before = gAllocations.load();
    for (int i = 0; i < 1000; ++i) e.frame(1.0 / 60);
    state.counters["allocs_per_frame"] = static_cast<double>(gAllocations.load() - before) / 1000.0;
    long long frames = 0;
    for (auto _ : state) {
        e.frame(1.0 / 60);
        ++frames;
    }
    state.SetItemsProcessed(frames * count);
    e.reset();
}
BENCHMARK(BM_UpdateComponents);

static void BM_SpawnDestroy(benchmark::State& state) {
    Engine& e = Engine::get();
    e.reset();
    // A bullet-like template: a mover with a child that moves too.
    auto* proto = new GameObject("Bullet");
    proto->AddComponent<BenchMover>();
    auto* trail = new GameObject("Trail");
    trail->AddComponent<BenchMover>();
    trail->transform().SetParent(&proto->transform());
    Resources::Add("bench/Bullet", proto);
    const int count = 1000;
    auto wave = [&] {
        for (int i = 0; i < count; ++i) {
            GameObject* o = Instantiate(proto, Vec3{static_cast<float>(i), 0, 0});
            Destroy(o);
        }
        e.frame(1.0 / 60);
    };
    // Allocations of a wave once the first waves have warmed the engine up.
    for (int w = 0; w < 3; ++w) wave();
    const long long before = gAllocations.load();
    for (int w = 0; w < 10; ++w) wave();
    state.counters["allocs_per_spawn"] =
        static_cast<double>(gAllocations.load() - before) / (10.0 * count);
    long long frames = 0;
    for (auto _ : state) {
        wave();
        ++frames;
    }
    state.SetItemsProcessed(frames * count);
    e.reset();
}
BENCHMARK(BM_SpawnDestroy);

}  // namespace md

BENCHMARK_MAIN();
