// The peak of a boss fight: the Vault Warden in its second form in its crypt, its two summoned
// bats, 300 of its orbs in the air and the player holding the trigger. One iteration is one
// 1/60 s frame. The cases split the frame's cost:
//   BM_BossLogic   the boss's brain and its animation controller's frame update;
//   BM_WholeFrame  a whole engine frame with everything on.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "bosses/BossAnimationController.h"
#include "bosses/BossController.h"
#include "enemies/EnemyBullet.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/input/Input.h"
#include "player/PlayerController.h"
#include "player/PlayerHealth.h"

#include "RatioSummary.h"

namespace md {
namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr int kOrbs = 300;
// The Warden, the Golem (with its fist and pillars), the Sentinel and the Heart.
const char* const kScenes[] = {"4", "8", "12", "13"};

struct Fight {
    BossController* boss = nullptr;
    BossAnimationController* anim = nullptr;
    GameObject* orb = nullptr;
    std::string error;
    int spawned = 0;

    explicit Fight(const char* scene) {
        Log::setConsoleLevel(LogLevel::Error);
        Input::setScreenSize(1280, 720);
        Engine::get().reset();
        if (!Engine::get().loadSceneNow(scene, &error)) return;
        for (int i = 0; i < 2; ++i) frame();
        boss = BossController::instance.get();
        PlayerController* player = PlayerController::instance.get();
        if (!boss || !player) {
            error = std::string(scene) + " has no boss or no player";
            return;
        }
        // Close enough to wake it, then through the entrance and into the second form; it cannot
        // fall while the bench runs.
        player->transform().setPosition(boss->transform().position() - Vec3{0, 6, 0});
        Input::setMousePosition({640, 120});
        Input::setMouseButton(0, true);
        for (int i = 0; i < 240; ++i) frame();
        boss->currentHealth = sequenceEnd() - 1 > 0 ? sequenceEnd() - 1 : 1;
        boss->TakeDamage(0);
        boss->currentHealth = 1 << 30;
        anim = boss->bossAnim.get();
        orb = Resources::Load("prefabs/Enemies/Shared/EnemyOrbRing");
        for (int i = 0; i < 120; ++i) frame();
        if (!boss->secondPhase) error = "the boss did not reach its second form";
    }
    int sequenceEnd() const {
        return boss->sequences.empty() ? 0 : boss->sequences.front().endSequenceHealth;
    }
    ~Fight() {
        Input::reset();
        Engine::get().reset();
    }

    // Tops the boss's orbs up to kOrbs, spread on rings round the boss, flying outwards.
    void topUpOrbs() {
        int alive = 0;
        for (GameObject* o : Engine::get().objects())
            if (o && !o->isTemplate() && !o->pendingDestroy() && o->GetComponent<EnemyBullet>())
                ++alive;
        const Vec3 at = boss->transform().position();
        for (; alive < kOrbs; ++alive, ++spawned) {
            const float a = float(spawned) * 2.39996f;
            const float r = 1.5f + float(spawned % 7);
            Instantiate(orb, at + Vec3{std::cos(a) * r, std::sin(a) * r, 0}, a * 57.29578f - 90);
        }
    }
    void frame() {
        Input::beginFrame();
        if (PlayerHealth* h = PlayerHealth::instance.get()) h->currentHealth = h->maxHealth;
        Engine::get().frame(kStep);
    }
};

void bossLogic(benchmark::State& state, const char* scene) {
    Fight f(scene);
    if (!f.error.empty()) {
        state.SkipWithError(f.error.c_str());
        return;
    }
    // The engine frame leaves the boss to the timed loop, so it updates once a frame.
    f.boss->setEnabled(false);
    f.anim->setEnabled(false);
    for (auto _ : state) {
        state.PauseTiming();
        f.topUpOrbs();
        f.frame();
        state.ResumeTiming();
        f.boss->Update();
        f.anim->Update();
    }
}

void wholeFrame(benchmark::State& state, const char* scene) {
    Fight f(scene);
    if (!f.error.empty()) {
        state.SkipWithError(f.error.c_str());
        return;
    }
    int objects = 0;
    for (auto _ : state) {
        state.PauseTiming();
        f.topUpOrbs();
        state.ResumeTiming();
        f.frame();
    }
    for (GameObject* o : Engine::get().objects()) objects += o && !o->isTemplate();
    state.counters["objects"] = objects;
}

}  // namespace

// Ten seconds of the fight each: the boss logic is far too quick to set the length of its case.
// One pair of cases for each boss scene, named after it ("BM_BossLogic_8").
[[maybe_unused]] const bool kRegistered = [] {
    for (const char* scene : kScenes) {
        const std::string s(scene);
        benchmark::RegisterBenchmark(("BM_BossLogic_" + s).c_str(), bossLogic, scene)
            ->Unit(benchmark::kMicrosecond)
            ->Iterations(600);
        benchmark::RegisterBenchmark(("BM_WholeFrame_" + s).c_str(), wholeFrame, scene)
            ->Unit(benchmark::kMicrosecond)
            ->Iterations(600);
    }
    return true;
}();

}  // namespace md

int main(int argc, char** argv) {
    return md::bench::runWithSummary(argc, argv, [](const md::bench::CaseTimes& t) {
        std::printf("\nboss fight peak (%d orbs), per frame:\n", md::kOrbs);
        for (const char* scene : md::kScenes) {
            const std::string n = std::string("_") + scene;
            const double logic = t("BM_BossLogic" + n), whole = t("BM_WholeFrame" + n);
            if (logic <= 0 || whole <= 0) continue;
            std::printf(
                "  scene %-3s boss logic %.4f ms (goal < 0.1), whole frame %.3f ms; logic / frame "
                "%.4f\n",
                scene, logic / 1000, whole / 1000, logic / whole);
        }
    });
}
