// 50 laser beams and 100 damage areas over 200 enemies in a walled room. One iteration is one
// 1/60 s frame's worth of the work named:
//   BM_LaserBeams   every beam's two ray casts, its line and its fitted box;
//   BM_AreaSplash   every area's splash on a touched enemy (the circle query and its hits);
//   BM_WholeFrame   a whole engine frame: the beams, the lasting areas ticking on what stands
//                   in them, the enemies, physics and contacts;
// and the share of the beams and splashes in the frame is printed at the end, measured in the
// same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "RatioSummary.h"
#include "enemies/DamageArea.h"
#include "enemies/EnemyController.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "player/PlayerController.h"
#include "player/PlayerHealth.h"
#include "run/GameRules.h"
#include "weapons/LaserController.h"

namespace md {
namespace {

constexpr int kEnemies = 200, kLasers = 50, kAreas = 100;
constexpr float kStep = 1.0f / 60.0f;
constexpr float kRoom = 30;

struct Room {
    std::vector<LaserController*> lasers;
    std::vector<DamageArea*> areas;
    std::vector<GameObject*> enemies;

    Room() {
        Log::setConsoleLevel(LogLevel::Error);
        Engine& engine = Engine::get();
        engine.reset();
        Random::seed(11);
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
        GameObject* p = engine.createObject("Player");
        p->setTag("Player");
        p->setLayer(rules::kPlayerLayer);
        p->AddComponent<Rigidbody2D>()->setGravityScale(0);
        p->AddComponent<PlayerController>();
        auto* health = p->AddComponent<PlayerHealth>();
        health->currentHealth = health->maxHealth = 5;

        for (int i = 0; i < kEnemies; ++i) {
            GameObject* o = engine.createObject("Enemy");
            o->setTag("Enemy");
            o->transform().setPosition(
                {Random::Range(-kRoom + 2, kRoom - 2), Random::Range(-kRoom + 2, kRoom - 2), 0});
            o->AddComponent<Rigidbody2D>()->setGravityScale(0);
            o->AddComponent<BoxCollider2D>()->setSize({0.8f, 0.8f});
            o->AddComponent<CircleCollider2D>()->setRadius(0.4f);
            auto* e = o->AddComponent<EnemyController>();
            e->health = 1000000000;  // nobody dies during the run
            e->moveSpeed = 0;
            e->visible = e->global = true;
            enemies.push_back(o);
        }
        for (int i = 0; i < kLasers; ++i) {
            GameObject* o = engine.createObject("Laser");
            o->setLayer(rules::kPlayerBulletLayer);
            o->transform().setPosition({Random::Range(-5.f, 5.f), Random::Range(-5.f, 5.f), 0});
            o->transform().setRotation(Random::Range(0.f, 360.f));
            o->AddComponent<LineRenderer>();
            o->AddComponent<Rigidbody2D>()->setBodyType(RigidbodyType2D::Kinematic);
            o->AddComponent<BoxCollider2D>()->setIsTrigger(true);
            auto* l = o->AddComponent<LaserController>();
            l->firePoint = o;
            lasers.push_back(l);
        }
        for (int i = 0; i < kAreas; ++i) {
            GameObject* o = engine.createObject("Area");
            o->setLayer(rules::kPlayerBulletLayer);
            o->transform().setPosition(
                {Random::Range(-kRoom + 3, kRoom - 3), Random::Range(-kRoom + 3, kRoom - 3), 0});
            o->AddComponent<Rigidbody2D>()->setBodyType(RigidbodyType2D::Kinematic);
            auto* c = o->AddComponent<CircleCollider2D>();
            c->setRadius(1.2f);
            c->setIsTrigger(true);
            auto* a = o->AddComponent<DamageArea>();
            a->isDot = a->isPlayer = true;
            a->Duration = 1e9f;
            a->dmgDuration = 0.5f;
            a->areaDmg = 1;
            a->explosiveRadius = 2;
            areas.push_back(a);
        }
        engine.frame(kStep);
    }
};

Room& room() {
    static Room* r = new Room();
    return *r;
}

void BM_LaserBeams(benchmark::State& state) {
    Room& r = room();
    for (auto _ : state)
        for (LaserController* l : r.lasers) l->ShootLaser();
    state.counters["lasers"] = static_cast<double>(r.lasers.size());
}

void BM_AreaSplash(benchmark::State& state) {
    Room& r = room();
    std::size_t next = 0;
    for (auto _ : state)
        for (DamageArea* a : r.areas) {
            Collision2D touch;
            touch.gameObject = r.enemies[next++ % r.enemies.size()];
            a->OnCollisionEnter2D(touch);
        }
    state.counters["areas"] = static_cast<double>(r.areas.size());
}

void BM_WholeFrame(benchmark::State& state) {
    Room& r = room();
    for (auto _ : state) Engine::get().frame(kStep);
    state.counters["enemies"] = static_cast<double>(r.enemies.size());
    state.counters["touching"] = Physics2D::stats().touchingPairs;
}

BENCHMARK(BM_LaserBeams)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AreaSplash)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WholeFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace md

int main(int argc, char** argv) {
    return md::bench::runWithSummary(argc, argv, [](const md::bench::CaseTimes& t) {
        const double beams = t("BM_LaserBeams"), splash = t("BM_AreaSplash"),
                     frame = t("BM_WholeFrame");
        std::printf("beams + splashes: %.3f ms a frame\n", (beams + splash) / 1000);
        if (frame > 0)
            std::printf("beams / whole frame: %.3f, splashes / whole frame: %.3f\n", beams / frame,
                        splash / frame);
    });
}
