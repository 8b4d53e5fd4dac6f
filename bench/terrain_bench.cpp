// What a level of diggable dirt costs a frame, measured three ways in one run with the same actors
// (the player circling, 60 enemies chasing it, 40 player bullets in flight):
//   BM_Level_Empty    only the 252 border walls, no dirt; bullets pierce the enemies;
//   BM_Level_Dirt64   a 64x64 level: every cell not in the open middle is a dirt tile made from
//                     the real template (3,700 static colliders), bullets stop on dirt;
//   BM_Level_Digging  the same level, but bullets break the dirt they hit (crumble effect, debris,
//                     path-grid refresh) and a broken tile grows back a second later, so the
//                     level keeps its size while it is being dug.
// One iteration is one 1/60 s frame with one fixed step. The summary line gives each level's
// frame against the empty one.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <deque>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/pathfinding/PathComponents.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "world/DestructibleTile.h"

#include "RatioSummary.h"

namespace md {
namespace {

constexpr int kSize = 64;
constexpr int kOpen = 12;  // half-width of the open middle, in tiles
constexpr int kEnemies = 60;
constexpr int kBullets = 40;
constexpr float kStep = 1.0f / 60.0f;
constexpr int kWarmupFrames = 120;
constexpr int kDirtLayer = 3, kWallLayer = 0, kPlayerLayer = 6, kEnemyLayer = 8, kShotLayer = 9;

bool gDig = false;
std::deque<std::pair<float, Vec3>> gRegrow;  // when and where a broken tile grows back
std::uint64_t gBreaks = 0, gRegrown = 0;
std::mt19937 gRng(12);

Vec2 cell(int i, int j) {
    return {static_cast<float>(i - kSize / 2), static_cast<float>(j - kSize / 2)};
}
bool openMiddle(int i, int j) {
    return std::abs(i - kSize / 2) < kOpen && std::abs(j - kSize / 2) < kOpen;
}

class TerrainBenchPlayer : public Component {
    MD_COMPONENT(TerrainBenchPlayer, Component)
    static TerrainBenchPlayer* instance;
    void Awake() override { instance = this; }
    void FixedUpdate() override {
        const float t = Time::time();
        const Vec2 goal{6 * std::cos(t), 6 * std::sin(t)};
        auto* rb = GetComponent<Rigidbody2D>();
        rb->setVelocity((goal - rb->position()) * 2.0f);
    }
    void Update() override {
        GameObject* dirt = Resources::Load("prefabs/Tiles/Dirt");
        while (!gRegrow.empty() && gRegrow.front().first <= Time::time()) {
            Instantiate(dirt, gRegrow.front().second, 0);
            gRegrow.pop_front();
            ++gRegrown;
        }
    }
};
TerrainBenchPlayer* TerrainBenchPlayer::instance = nullptr;
MD_REGISTER_COMPONENT(TerrainBenchPlayer)

class TerrainBenchEnemy : public Component {
    MD_COMPONENT(TerrainBenchEnemy, Component)
    void FixedUpdate() override {
        auto* rb = GetComponent<Rigidbody2D>();
        const Vec2 to = TerrainBenchPlayer::instance->transform().position().xy() - rb->position();
        const float d = to.magnitude();
        rb->setVelocity(d > 1e-4f ? to * (2.5f / d) : Vec2{});
    }
};
MD_REGISTER_COMPONENT(TerrainBenchEnemy)

class TerrainBenchBullet : public Component {
    MD_COMPONENT(TerrainBenchBullet, Component)
    float age = 0;
    bool spent = false;
    void Update() override {
        age += Time::deltaTime();
        if (spent || age > 1.0f) fire();
    }
    void fire() {
        const float a = std::uniform_real_distribution<float>(0, 6.2831853f)(gRng);
        auto* rb = GetComponent<Rigidbody2D>();
        rb->setPosition(TerrainBenchPlayer::instance->transform().position().xy());
        rb->setVelocity(Vec2{std::cos(a), std::sin(a)} * 18.0f);
        age = 0;
        spent = false;
    }
    void OnTriggerEnter2D(Collider2D* other) override {
        if (spent) return;
        GameObject* hit = other->gameObject();
        if (hit->layer() == kEnemyLayer || hit->layer() == kWallLayer) {
            spent = true;
            return;
        }
        auto* tile = hit->GetComponent<DestructibleTile>();
        if (!tile) return;
        spent = true;
        if (!gDig || hit->pendingDestroy()) return;
        const Vec3 at = hit->transform().position();
        tile->BulletCollide();
        ++gBreaks;
        // The dirt grows back so the level keeps its size for the whole run.
        gRegrow.push_back({Time::time() + 1.0f, at});
    }
};
MD_REGISTER_COMPONENT(TerrainBenchBullet)

GameObject* body(const char* name, int layer, Vec2 at, float radius, bool trigger) {
    GameObject* o = Engine::get().createObject(name);
    o->setLayer(layer);
    o->transform().setPosition(at);
    auto* rb = o->AddComponent<Rigidbody2D>();
    rb->setGravityScale(0);
    rb->setFreezeRotation(true);
    auto* c = o->AddComponent<CircleCollider2D>();
    c->setRadius(radius);
    c->setIsTrigger(trigger);
    return o;
}

int buildLevel(bool dirt) {
    Engine& e = Engine::get();
    e.reset();
    Physics2D::IgnoreLayerCollision(kShotLayer, kShotLayer);
    Physics2D::IgnoreLayerCollision(kShotLayer, kPlayerLayer);
    // The bullets fly through the crowd, so that they reach the dirt (as piercing shots do).
    Physics2D::IgnoreLayerCollision(kShotLayer, kEnemyLayer);
    GameObject* dirtTemplate = Resources::Load("prefabs/Tiles/Dirt");
    GameObject* wallTemplate = Resources::Load("prefabs/Tiles/Wall");
    if (!dirtTemplate || !wallTemplate) return -1;
    int tiles = 0;
    for (int j = 0; j < kSize; ++j)
        for (int i = 0; i < kSize; ++i) {
            const bool border = i == 0 || j == 0 || i == kSize - 1 || j == kSize - 1;
            if (border) {
                Instantiate(wallTemplate, Vec3(cell(i, j)), 0);
                ++tiles;
            } else if (dirt && !openMiddle(i, j)) {
                Instantiate(dirtTemplate, Vec3(cell(i, j)), 0);
                ++tiles;
            }
        }
    GameObject* grid = e.createObject("Grid");
    auto* g = grid->AddComponent<PathGrid>();
    g->width = kSize;
    g->depth = kSize;
    g->obstacleLayers = {kWallLayer, kDirtLayer};
    grid->transform().setPosition({-0.5f, -0.5f});
    body("Player", kPlayerLayer, {6, 0}, 0.4f, false)->AddComponent<TerrainBenchPlayer>();
    for (int k = 0; k < kEnemies; ++k) {
        const float a = 6.2831853f * static_cast<float>(k) / kEnemies;
        body("Enemy", kEnemyLayer, {9 * std::cos(a), 9 * std::sin(a)}, 0.4f, false)
            ->AddComponent<TerrainBenchEnemy>();
    }
    for (int k = 0; k < kBullets; ++k) {
        GameObject* b = body("Bullet", kShotLayer, {6, 0}, 0.1f, true);
        b->GetComponent<Rigidbody2D>()->setProjectile(true);
        b->AddComponent<TerrainBenchBullet>()->age = static_cast<float>(k) / kBullets;
    }
    return tiles;
}

void runLevel(benchmark::State& state, bool dirt, bool dig) {
    Log::setConsoleLevel(LogLevel::Error);
    gDig = dig;
    gRegrow.clear();
    const int tiles = buildLevel(dirt);
    if (tiles < 0) {
        state.SkipWithError("the tile templates did not load");
        return;
    }
    for (GameObject* o : Engine::get().objects())
        if (auto* g = o ? o->GetComponent<PathGrid>() : nullptr) g->Scan();
    for (int i = 0; i < kWarmupFrames; ++i) Engine::get().frame(kStep);
    gBreaks = gRegrown = 0;
    std::uint64_t frames = 0;
    for (auto _ : state) {
        Engine::get().frame(kStep);
        ++frames;
    }
    state.counters["tiles"] = tiles;
    state.counters["breaks/frame"] = static_cast<double>(gBreaks) / static_cast<double>(frames);
    state.counters["objects"] = static_cast<double>(Engine::get().objects().size());
    Engine::get().reset();
}

void BM_Level_Empty(benchmark::State& s) {
    runLevel(s, false, false);
}
void BM_Level_Dirt64(benchmark::State& s) {
    runLevel(s, true, false);
}
void BM_Level_Digging(benchmark::State& s) {
    runLevel(s, true, true);
}
BENCHMARK(BM_Level_Empty)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Level_Dirt64)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Level_Digging)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
}  // namespace md

int main(int argc, char** argv) {
    return md::bench::runWithSummary(argc, argv, [](const md::bench::CaseTimes& t) {
        // Each level's frame against the empty level's.
        const double empty = t("BM_Level_Empty");
        if (empty <= 0) return;
        for (const char* name : {"BM_Level_Dirt64", "BM_Level_Digging"}) {
            const double level = t(name);
            if (level <= 0) continue;
            std::printf("%s: %.3f ms a frame, %.2f x the empty level (%.3f ms)\n", name, level,
                        level / empty, empty);
        }
    });
}
