// 500 enemy bullets in flight round the player: 400 aimed shots that move themselves and 100
// volley shots that fly on their bodies, in an open room with a ring of walls far out, plus a
// slow zone and a hurt-box by the player. One iteration is one 1/60 s frame. The cases split the
// frame's cost:
//   BM_BulletLogic  the bullets' own frame updates (aimed flight, volley velocity, restyle test);
//   BM_WholeFrame   a whole engine frame (the updates, physics with the bullets' sensors,
//   contacts);
// and the ratio of the two is printed at the end, measured in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "enemies/DamagePlayer.h"
#include "enemies/EnemyBullet.h"
#include "enemies/SlowPlayer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneLoader.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "player/PlayerController.h"
#include "player/PlayerHealth.h"

#include "RatioSummary.h"

namespace md {
namespace {

constexpr int kAimed = 400, kVolley = 100;
constexpr float kStep = 1.0f / 60.0f;
constexpr float kRoom = 400;  // far enough that no bullet reaches a wall during the run

struct Room {
    std::vector<EnemyBullet*> bullets;

    Room() {
        Log::setConsoleLevel(LogLevel::Error);
        Engine& engine = Engine::get();
        engine.reset();
        Random::seed(7);
        Physics2D::setGravity({0, 0});
        for (int side = 0; side < 4; ++side) {
            GameObject* w = engine.createObject("Wall");
            w->setTag("Wall");
            const float x = side == 0 ? kRoom : side == 1 ? -kRoom : 0;
            const float y = side == 2 ? kRoom : side == 3 ? -kRoom : 0;
            w->transform().setPosition({x, y, 0});
            w->AddComponent<BoxCollider2D>()->setSize(
                {side < 2 ? 1.f : 2 * kRoom, side < 2 ? 2 * kRoom : 1.f});
        }
        // The player stands off to the side without a collider, so shots fly past it and the
        // same 500 stay in flight for the whole run.
        GameObject* p = engine.createObject("Player");
        p->setTag("Player");
        p->transform().setPosition({0, 0, 0});
        auto* rb = p->AddComponent<Rigidbody2D>();
        rb->setGravityScale(0);
        auto* pc = p->AddComponent<PlayerController>();
        pc->theRB = rb;
        pc->moveSpeed = 5;
        auto* health = p->AddComponent<PlayerHealth>();
        health->currentHealth = health->maxHealth = 5;

        GameObject* web = engine.createObject("Web");
        web->transform().setPosition({3, 3, 0});
        web->AddComponent<BoxCollider2D>()->setIsTrigger(true);
        web->AddComponent<SlowPlayer>()->isObstacle = true;
        GameObject* trap = engine.createObject("Trap");
        trap->transform().setPosition({-3, -3, 0});
        trap->AddComponent<BoxCollider2D>()->setIsTrigger(true);
        trap->AddComponent<DamagePlayer>()->knockBack = true;

        GameObject* aimed = Resources::Load("prefabs/Enemies/Shared/EnemyOrb");
        GameObject* volley = Resources::Load("prefabs/Enemies/Shared/EnemyOrbBig");
        for (int i = 0; i < kAimed + kVolley; ++i) {
            const Vec3 at{Random::Range(-60.f, 60.f), Random::Range(-60.f, 60.f), 0};
            GameObject* b = Instantiate(i < kAimed ? aimed : volley, at, Random::Range(0.f, 360.f));
            bullets.push_back(b->GetComponent<EnemyBullet>());
        }
        engine.frame(kStep);
    }
};

Room& room() {
    static Room* r = new Room();
    return *r;
}

void BM_BulletLogic(benchmark::State& state) {
    Room& r = room();
    for (auto _ : state)
        for (EnemyBullet* b : r.bullets) b->Update();
    state.counters["bullets"] = static_cast<double>(r.bullets.size());
}

void BM_WholeFrame(benchmark::State& state) {
    Room& r = room();
    for (auto _ : state) Engine::get().frame(kStep);
    state.counters["bullets"] = static_cast<double>(r.bullets.size());
    state.counters["touching"] = Physics2D::stats().touchingPairs;
}

BENCHMARK(BM_BulletLogic)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WholeFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace md

int main(int argc, char** argv) {
    return md::bench::runWithSummary(argc, argv, [](const md::bench::CaseTimes& t) {
        const double logic = t("BM_BulletLogic"), frame = t("BM_WholeFrame");
        if (frame > 0) std::printf("bullet logic / whole frame: %.3f\n", logic / frame);
    });
}
