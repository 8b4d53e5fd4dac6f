// The avatar's frame with automatic aiming among 200 enemies and a boss, which looks every enemy
// up anew each frame, against the same frame with automatic aiming off and against a whole
// engine frame of that world. One iteration is one avatar update (or one 1/60 s engine frame).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "player/PlayerController.h"

#include "RatioSummary.h"

namespace md {
namespace {

constexpr int kEnemies = 200;
constexpr float kStep = 1.0f / 60.0f;

struct World {
    PlayerController* player = nullptr;
    float clock = 0;

    World() {
        Log::setConsoleLevel(LogLevel::Error);
        Engine& engine = Engine::get();
        engine.reset();
        Physics2D::setGravity({0, 0});
        GameObject* p = engine.createObject("Player");
        p->setTag("Player");
        auto* body = p->AddComponent<Rigidbody2D>();
        body->setGravityScale(0);
        player = p->AddComponent<PlayerController>();
        player->theRB = body;
        player->moveSpeed = 4;
        player->gunArm = engine.createObject("Gun Arm", &p->transform());
        for (int k = 0; k < kEnemies; ++k) {
            GameObject* e = engine.createObject("Enemy");
            e->setTag("Enemy");
            const float a = float(k) * 2.39996f, r = 1.5f + float(k % 40) * 0.5f;
            e->transform().setPosition({r * std::cos(a), r * std::sin(a), 0});
        }
        GameObject* boss = engine.createObject("Boss");
        boss->setTag("Boss");
        boss->transform().setPosition({6, 6, 0});
        for (int f = 0; f < 5; ++f) engine.frame(kStep);
    }
    ~World() { Engine::get().reset(); }
    void move() {
        clock += kStep;
        player->transform().setPosition({3 * std::cos(clock), 3 * std::sin(clock), 0});
    }
};

void BM_AvatarAutoAim(benchmark::State& state) {
    World w;
    w.player->isAutoAim = true;
    for (auto _ : state) {
        w.move();
        w.player->Update();
    }
    benchmark::DoNotOptimize(w.player->nearestEnemy.get());
}

void BM_AvatarNoAutoAim(benchmark::State& state) {
    World w;
    w.player->isAutoAim = false;
    for (auto _ : state) {
        w.move();
        w.player->Update();
    }
}

void BM_WholeFrame(benchmark::State& state) {
    World w;
    w.player->isAutoAim = true;
    for (auto _ : state) {
        w.move();
        Engine::get().frame(kStep);
    }
}

}  // namespace

BENCHMARK(BM_AvatarAutoAim)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AvatarNoAutoAim)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WholeFrame)->Unit(benchmark::kMicrosecond);

}  // namespace md

int main(int argc, char** argv) {
    return md::bench::runWithSummary(argc, argv, [](const md::bench::CaseTimes& t) {
        // What automatic aiming adds to the avatar's frame, and its share of the whole frame.
        const double aim = t("BM_AvatarAutoAim"), plain = t("BM_AvatarNoAutoAim"),
                     whole = t("BM_WholeFrame");
        if (aim <= 0 || plain <= 0 || whole <= 0) return;
        std::printf(
            "\n%d enemies: avatar frame %.2f us with automatic aiming, %.2f us without; "
            "whole frame %.2f us\nratios: with/without %.1f, avatar with aiming/whole "
            "frame %.3f\n",
            md::kEnemies, aim, plain, whole, aim / plain, aim / whole);
    });
}
