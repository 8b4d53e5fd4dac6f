// The peak of a raid: the raid scene's own waves, sent every half second until 300 enemies are
// alive, with a player who cannot be hurt standing in the middle. One iteration is one 1/60 s
// frame at that peak (the oldest enemies go once more than 300 are alive, untimed), 600 frames
// a case (a timed part of a few microseconds would otherwise make the runner step millions of
// untimed frames). The cases split the frame's cost:
//   BM_RaidWaves     the level session's and the run timer's frame updates: the wave cadence and
//                    the waves it spawns;
//   BM_RaidEnemies   the enemies' own frame update;
//   BM_RaidPhysics   a whole engine frame with the enemies' logic switched off (physics, agents
//                    and the engine's bookkeeping);
//   BM_RaidFrame     a whole engine frame with everything on.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "enemies/EnemyController.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "player/PlayerHealth.h"
#include "run/LevelManager.h"
#include "run/TimerController.h"

#include "RatioSummary.h"

namespace md {
namespace {

constexpr std::size_t kPeak = 300;
constexpr float kStep = 1.0f / 60.0f;

struct Raid {
    LevelManager* session = nullptr;
    TimerController* timer = nullptr;
    std::vector<EnemyController*> alive;
    bool ok = false;

    Raid() {
        Log::setConsoleLevel(LogLevel::Error);
        Engine::get().reset();
        std::string error;
        if (!Engine::get().loadSceneNow("Raid Depth 1", &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return;
        }
        frame();
        session = LevelManager::instance.get();
        timer = TimerController::instance.get();
        if (!session || !timer) return;
        session->spawnTime = 0.5f;
        for (int i = 0; i < 60 * 120 && gather() < kPeak; ++i) frame();
        ok = gather() >= kPeak;
    }
    ~Raid() { Engine::get().reset(); }

    // The clock never runs out and the player never falls.
    void frame() {
        if (timer) timer->timeValue = 100;
        if (PlayerHealth* h = PlayerHealth::instance.get()) h->invincCount = 10;
        Engine::get().frame(kStep);
    }
    std::size_t gather() {
        alive.clear();
        for (GameObject* o : FindGameObjectsWithTag("Enemy"))
            if (auto* e = o->GetComponent<EnemyController>(); e && e->health > 0)
                alive.push_back(e);
        return alive.size();
    }
    // Keeps the peak: the oldest beyond 300 go.
    void trim() {
        gather();
        for (std::size_t i = 0; alive.size() > kPeak && i < alive.size() - kPeak; ++i)
            Destroy(alive[i]->gameObject());
    }
    void enableEnemies(bool on) {
        gather();
        for (EnemyController* e : alive) e->setEnabled(on);
    }
};

void BM_RaidWaves(benchmark::State& state) {
    Raid r;
    if (!r.ok) return state.SkipWithError("the raid never reached its peak");
    r.session->setEnabled(false);  // its updates run in the timed loop instead
    r.timer->setEnabled(false);
    for (auto _ : state) {
        state.PauseTiming();
        r.trim();
        r.frame();
        state.ResumeTiming();
        r.session->Update();
        r.timer->Update();
    }
    state.counters["enemies"] = double(r.gather());
}

void BM_RaidEnemies(benchmark::State& state) {
    Raid r;
    if (!r.ok) return state.SkipWithError("the raid never reached its peak");
    for (auto _ : state) {
        state.PauseTiming();
        r.trim();
        r.enableEnemies(false);
        r.frame();
        r.enableEnemies(true);
        r.gather();
        state.ResumeTiming();
        for (EnemyController* e : r.alive) e->Update();
    }
    state.counters["enemies"] = double(r.gather());
}

void BM_RaidPhysics(benchmark::State& state) {
    Raid r;
    if (!r.ok) return state.SkipWithError("the raid never reached its peak");
    for (auto _ : state) {
        state.PauseTiming();
        r.trim();
        r.enableEnemies(false);
        state.ResumeTiming();
        r.frame();
    }
    state.counters["enemies"] = double(r.gather());
}

void BM_RaidFrame(benchmark::State& state) {
    Raid r;
    if (!r.ok) return state.SkipWithError("the raid never reached its peak");
    for (auto _ : state) {
        state.PauseTiming();
        r.trim();
        state.ResumeTiming();
        r.frame();
    }
    state.counters["enemies"] = double(r.gather());
}

}  // namespace

BENCHMARK(BM_RaidWaves)->Unit(benchmark::kMicrosecond)->Iterations(600);
BENCHMARK(BM_RaidEnemies)->Unit(benchmark::kMicrosecond)->Iterations(600);
BENCHMARK(BM_RaidPhysics)->Unit(benchmark::kMicrosecond)->Iterations(600);
BENCHMARK(BM_RaidFrame)->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace md

int main(int argc, char** argv) {
    return md::bench::runWithSummary(argc, argv, [](const md::bench::CaseTimes& t) {
        const double waves = t("BM_RaidWaves"), enemies = t("BM_RaidEnemies"),
                     physics = t("BM_RaidPhysics"), whole = t("BM_RaidFrame");
        if (waves <= 0 || enemies <= 0 || physics <= 0 || whole <= 0) return;
        std::printf(
            "\nraid peak, %zu enemies, per frame: waves %.3f ms, enemy logic %.3f ms, physics and "
            "the rest %.3f ms, whole frame %.3f ms\n"
            "ratios: waves/physics %.3f, enemies/physics %.2f, (waves+enemies)/whole frame %.2f "
            "(goal: waves+enemies < 1 ms)\n",
            md::kPeak, waves / 1000, enemies / 1000, physics / 1000, whole / 1000, waves / physics,
            enemies / physics, (waves + enemies) / whole);
    });
}
