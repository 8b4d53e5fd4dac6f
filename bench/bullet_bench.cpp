// 500 player bullets in flight against 200 enemies in a walled 40x20 arena. A bullet that hits
// an enemy damages it, shows the number and its impact effect and goes; a bullet that hits a wall
// goes; every frame fires new ones from the middle until 500 fly again. One iteration is one
// 1/60 s frame. The cases split the frame's cost:
//   BM_BulletLogic        the bullets' own frame update (velocity, pierce budget, bombs);
//   BM_Frame_PlainBullets a whole frame with bullets that only fly and vanish on contact: the
//                         physics, the engine's bookkeeping and the spawning, nothing of ours;
//   BM_Frame_PlayerBullets a whole frame with the real bullets: the difference to the plain case
//                         is the bullet logic with its contact dispatch, damage, numbers and
//                         effects.
// Heap allocations per frame and per shot are counted outside the timed loop: once after the
// warm-up, and again after a longer run ("late").
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "enemies/EnemyArena.h"
#include "enemies/EnemyController.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneLoader.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Text.h"
#include "player/PlayerController.h"
#include "player/PlayerHealth.h"
#include "run/GameRules.h"
#include "weapons/Gun.h"
#include "weapons/PlayerBullet.h"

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

// The baseline bullet: flies along its axis and vanishes at the first contact.
class PlainBullet : public Component {
    MD_COMPONENT(PlainBullet, Component)
    Ref<Rigidbody2D> body;
    void Update() override {
        if (Rigidbody2D* rb = body.get()) rb->setVelocity(transform().right() * 12);
    }
    void OnCollisionEnter2D(const Collision2D&) override { Destroy(gameObject()); }
    static void describe(ClassBuilder<PlainBullet>& b) { b.field("body", &PlainBullet::body); }
};
MD_REGISTER_COMPONENT(PlainBullet)

namespace {

constexpr int kBullets = 500;
constexpr int kEnemies = 200;
constexpr float kStep = 1.0f / 60.0f;

GameObject* dormant(const char* name) {
    return new GameObject(name);
}

GameObject* shortEffect(const char* name, float seconds) {
    GameObject* o = dormant(name);
    o->AddComponent<DestroyAfter>()->seconds = seconds;
    return o;
}

struct Arena {
    std::vector<Ref<GameObject>> bullets;
    std::vector<EnemyController*> enemies;
    GameObject* proto = nullptr;
    long long spawned = 0;

    explicit Arena(bool real) {
        Log::setConsoleLevel(LogLevel::Error);
        Engine& engine = Engine::get();
        engine.reset();
        Random::seed(7);
        Physics2D::setGravity({0, 0});
        PlayerBullet::setUpLayers();

        const struct {
            Vec3 at;
            Vec2 size;
        } walls[] = {{{0, 10.5f, 0}, {42, 1}},
                     {{0, -10.5f, 0}, {42, 1}},
                     {{-20.5f, 0, 0}, {1, 22}},
                     {{20.5f, 0, 0}, {1, 22}}};
        for (const auto& w : walls) {
            GameObject* o = engine.createObject("Wall");
            o->setTag("Wall");
            o->transform().setPosition(w.at);
            o->AddComponent<BoxCollider2D>()->setSize(w.size);
        }

        GameObject* p = engine.createObject("Player");
        p->setTag("Player");
        auto* player = p->AddComponent<PlayerController>();
        p->AddComponent<PlayerHealth>()->currentHealth = 6;
        player->Ammo = {0, 0, 0, 0, 0};
        GameObject* number = dormant("DamageNumber");
        for (const char* label : {"Normal", "Crit"}) {
            GameObject* l = dormant(label);
            l->AddComponent<Text>();
            l->transform().SetParent(&number->transform());
        }
        auto* ui = number->AddComponent<DamageUI>();
        ui->damageNumber = number->transform().GetChild(0)->gameObject();
        ui->critNumber = number->transform().GetChild(1)->gameObject();
        number->AddComponent<DestroyAfter>()->seconds = 0.8f;
        Resources::Add("bench/DamageNumber", number);
        player->damageUI = number;
        GameObject* g = engine.createObject("Pistol", &p->transform());
        player->availableGuns.push_back(g->AddComponent<Gun>());

        // Enemies in a 20 x 10 block, standing: only the bullets move here.
        for (int k = 0; k < kEnemies; ++k) {
            GameObject* o = engine.createObject("Enemy");
            o->setTag("Enemy");
            const float x = -17 + 1.8f * static_cast<float>(k % 20);
            const float y = (k / 20 < 5 ? -8.5f : 4.5f) + 0.9f * static_cast<float>(k / 20 % 5);
            o->transform().setPosition({x, y, 0});
            auto* rb = o->AddComponent<Rigidbody2D>();
            rb->setGravityScale(0);
            rb->setFreezeRotation(true);
            o->AddComponent<CircleCollider2D>()->setRadius(0.4f);
            auto* e = o->AddComponent<EnemyController>();
            e->theRB = rb;
            e->health = 2000000000;
            e->global = true;
            e->setEnabled(false);  // their own logic is another bench's business
            enemies.push_back(e);
        }

        proto = dormant("Bullet");
        proto->setLayer(rules::kPlayerBulletLayer);
        auto* rb = proto->AddComponent<Rigidbody2D>();
        rb->setGravityScale(0);
        rb->setProjectile(true);
        proto->AddComponent<CircleCollider2D>()->setRadius(0.1f);
        if (real) {
            auto* b = proto->AddComponent<PlayerBullet>();
            b->theRB = rb;
            b->speed = 12;
            b->critChance = 1;
            b->gunCritRate = 0.1f;
            b->impactEffect = shortEffect("Impact", 0.15f);
            b->critEffect = shortEffect("Crit", 0.2f);
            Resources::Add("bench/Impact", b->impactEffect.get());
            Resources::Add("bench/Crit", b->critEffect.get());
        } else {
            proto->AddComponent<PlainBullet>()->body = rb;
        }
        Resources::Add("bench/Bullet", proto);
        bullets.resize(kBullets);
        for (int f = 0; f < 120; ++f) frame();  // fill the arena, reach a steady state
    }
    ~Arena() { Engine::get().reset(); }

    // Fresh bullets leave the middle band in every direction.
    void refill() {
        for (Ref<GameObject>& b : bullets) {
            if (b) continue;
            const Vec3 at{Random::Range(-16.0f, 16.0f), Random::Range(-2.5f, 2.5f), 0};
            b = Instantiate(proto, at, Random::Range(0.0f, 360.0f));
            ++spawned;
        }
    }
    void frame() {
        refill();
        Engine::get().frame(kStep);
    }
    void count(benchmark::State& state) {
        const long long before = gAllocations.load();
        const long long shotsBefore = spawned;
        for (int f = 0; f < 200; ++f) frame();
        const double allocs = static_cast<double>(gAllocations.load() - before);
        const double shots = static_cast<double>(spawned - shotsBefore);
        state.counters["allocs/frame"] = allocs / 200.0;
        state.counters["allocs/shot"] = allocs / shots;
        state.counters["shots/frame"] = shots / 200.0;
        // Long-lived lists (the enemies' contact lists) still reach new highs now and then; a
        // longer run shows what is left once they have.
        for (int f = 0; f < 600; ++f) frame();
        const long long lateBefore = gAllocations.load();
        for (int f = 0; f < 600; ++f) frame();
        state.counters["allocs/frame late"] =
            static_cast<double>(gAllocations.load() - lateBefore) / 600.0;
        long long alive = 0;
        for (const Ref<GameObject>& b : bullets) alive += b ? 1 : 0;
        state.counters["in flight"] = static_cast<double>(alive);
    }
};

void BM_BulletLogic(benchmark::State& state) {
    Arena a(true);
    std::vector<PlayerBullet*> live;
    for (auto _ : state) {
        state.PauseTiming();
        a.frame();  // the world moves on; only the bullets' updates below are timed
        live.clear();
        for (const Ref<GameObject>& b : a.bullets)
            if (GameObject* o = b.get())
                if (auto* pb = o->GetComponent<PlayerBullet>()) live.push_back(pb);
        state.ResumeTiming();
        for (PlayerBullet* b : live) b->Update();
    }
    state.counters["bullets"] = kBullets;
}

void BM_Frame_PlainBullets(benchmark::State& state) {
    Arena a(false);
    a.count(state);
    for (auto _ : state) a.frame();
}

void BM_Frame_PlayerBullets(benchmark::State& state) {
    Arena a(true);
    a.count(state);
    for (auto _ : state) a.frame();
    long long damage = 0;
    for (EnemyController* e : a.enemies) damage += 2000000000LL - e->health;
    state.counters["damage/frame"] =
        static_cast<double>(damage) / static_cast<double>(state.iterations() + 1520);
}

}  // namespace

BENCHMARK(BM_BulletLogic)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame_PlainBullets)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame_PlayerBullets)->Unit(benchmark::kMicrosecond);

}  // namespace md

BENCHMARK_MAIN();
