// The heaviest fight the game plans, stepped two ways in one run:
//   BM_RaidPeak_Game       through the engine: components steer the enemies in FixedUpdate,
//                          bullets are projectile bodies, every contact hook reaches components;
//   BM_RaidPeak_BareBox2D  Box2D alone with the same bodies, bullets as plain sensor bodies and
//                          a listener that only counts and marks hits;
//   BM_RaidPeak_BareBox2DRays  Box2D alone with the same tiles, player and enemies as bodies and
//                          each bullet a ray cast along its step (the quickest bullets Box2D
//                          offers: no bodies, no contacts), so the fairest baseline.
// Scene: a 64x64 tile map with 1,500 solid tiles, 200 enemies chasing the player, 500 player
// bullets and 300 enemy bullets kept in flight (a bullet that hits something or grows old is
// fired again). One benchmark iteration is one 1/60 s frame with one fixed step.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

#include "RatioSummary.h"

namespace md {
namespace {

constexpr int kMapSize = 64;
constexpr int kTiles = 1500;
constexpr int kEnemies = 200;
constexpr int kPlayerBullets = 500;
constexpr int kEnemyBullets = 300;
constexpr float kStep = 1.0f / 60.0f;
constexpr int kWarmupSteps = 180;

constexpr int kWallLayer = 0, kPlayerLayer = 6, kEnemyLayer = 8, kPlayerShotLayer = 9,
              kEnemyShotLayer = 10;

constexpr float kEnemyRadius = 0.4f, kEnemySpeed = 3.0f;
constexpr float kPlayerRadius = 0.4f, kPlayerOrbit = 5.0f, kPlayerSpeed = 4.0f;
constexpr float kPlayerShotRadius = 0.1f, kPlayerShotSpeed = 20.0f;
constexpr float kEnemyShotRadius = 0.15f, kEnemyShotSpeed = 10.0f;
constexpr float kShotLife = 1.2f;

// ---------------------------------------------------------------------------------------------
// The layout both cases build.

struct Layout {
    std::vector<Vec2> tiles;
    std::vector<Vec2> enemies;
};

Vec2 cellCenter(int i, int j) {
    return {static_cast<float>(i) - kMapSize / 2 + 0.5f,
            static_cast<float>(j) - kMapSize / 2 + 0.5f};
}

Layout makeLayout() {
    Layout l;
    std::vector<char> solid(kMapSize * kMapSize, 0);
    auto put = [&](int i, int j) {
        char& c = solid[static_cast<std::size_t>(j * kMapSize + i)];
        if (c || static_cast<int>(l.tiles.size()) >= kTiles) return;
        c = 1;
        l.tiles.push_back(cellCenter(i, j));
    };
    auto arena = [](int i, int j) { return std::abs(i - 32) < 14 && std::abs(j - 32) < 14; };
    for (int i = 0; i < kMapSize; ++i) {
        put(i, 0), put(i, kMapSize - 1), put(0, i), put(kMapSize - 1, i);
    }
    // Pillars of 2x2 tiles on a lattice, with an open arena in the middle.
    for (int i = 3; i + 1 < kMapSize - 1; i += 4)
        for (int j = 3; j + 1 < kMapSize - 1; j += 4)
            if (!arena(i, j))
                for (int a = 0; a < 2; ++a)
                    for (int b = 0; b < 2; ++b) put(i + a, j + b);
    // Loose rubble until the count is reached.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> cell(1, kMapSize - 2);
    while (static_cast<int>(l.tiles.size()) < kTiles) {
        int i = cell(rng), j = cell(rng);
        if (!arena(i, j)) put(i, j);
    }
    // Enemies start on the open ring of the arena round the player's path, so that they reach
    // the player and crowd round it.
    for (int j = 1; j < kMapSize - 1 && static_cast<int>(l.enemies.size()) < kEnemies; ++j)
        for (int i = 1; i < kMapSize - 1 && static_cast<int>(l.enemies.size()) < kEnemies; ++i) {
            if (solid[static_cast<std::size_t>(j * kMapSize + i)]) continue;
            int d2 = (i - 32) * (i - 32) + (j - 32) * (j - 32);
            if (d2 < 8 * 8 || d2 > 14 * 14) continue;
            l.enemies.push_back(cellCenter(i, j));
        }
    return l;
}

Vec2 playerTarget(double t) {
    float a = static_cast<float>(t) * kPlayerSpeed / kPlayerOrbit;
    return {kPlayerOrbit * std::cos(a), kPlayerOrbit * std::sin(a)};
}

Vec2 steer(Vec2 from, Vec2 to, float speed) {
    Vec2 d = to - from;
    float m = d.magnitude();
    return m > 1e-4f ? d * (speed / m) : Vec2{};
}

// Hooks and hits counted in both cases.
struct Counts {
    std::uint64_t hooks = 0, refires = 0, hitRefires = 0;
};
Counts gGame, gBare;

// ---------------------------------------------------------------------------------------------
// Through the engine.

class BenchPlayer : public Component {
    MD_COMPONENT(BenchPlayer, Component)
    static BenchPlayer* instance;
    Rigidbody2D* body = nullptr;
    void Awake() override { instance = this; }
    void Start() override { body = GetComponent<Rigidbody2D>(); }
    void FixedUpdate() override {
        Vec2 p = body->position();
        body->setVelocity(steer(p, playerTarget(Time::time()), kPlayerSpeed * 1.5f));
    }
    void OnCollisionEnter2D(const Collision2D&) override { ++gGame.hooks; }
    void OnCollisionStay2D(const Collision2D&) override { ++gGame.hooks; }
    void OnCollisionExit2D(const Collision2D&) override { ++gGame.hooks; }
    void OnTriggerEnter2D(Collider2D*) override { ++gGame.hooks; }
    void OnTriggerExit2D(Collider2D*) override { ++gGame.hooks; }
};
BenchPlayer* BenchPlayer::instance = nullptr;
MD_REGISTER_COMPONENT(BenchPlayer)

class BenchEnemy : public Component {
    MD_COMPONENT(BenchEnemy, Component)
    Rigidbody2D* body = nullptr;
    void Start() override { body = GetComponent<Rigidbody2D>(); }
    void FixedUpdate() override {
        Vec2 target = BenchPlayer::instance->transform().position().xy();
        body->setVelocity(steer(body->position(), target, kEnemySpeed));
    }
    void OnCollisionEnter2D(const Collision2D&) override { ++gGame.hooks; }
    void OnCollisionStay2D(const Collision2D&) override { ++gGame.hooks; }
    void OnCollisionExit2D(const Collision2D&) override { ++gGame.hooks; }
    void OnTriggerEnter2D(Collider2D*) override { ++gGame.hooks; }
    void OnTriggerExit2D(Collider2D*) override { ++gGame.hooks; }
};
MD_REGISTER_COMPONENT(BenchEnemy)

class BenchTile : public Component {
    MD_COMPONENT(BenchTile, Component)
    void OnCollisionEnter2D(const Collision2D&) override { ++gGame.hooks; }
    void OnCollisionStay2D(const Collision2D&) override { ++gGame.hooks; }
    void OnCollisionExit2D(const Collision2D&) override { ++gGame.hooks; }
    void OnTriggerEnter2D(Collider2D*) override { ++gGame.hooks; }
    void OnTriggerExit2D(Collider2D*) override { ++gGame.hooks; }
};
MD_REGISTER_COMPONENT(BenchTile)

std::mt19937 gGameRng(11), gBareRng(11);
std::vector<GameObject*> gGameEnemies;

class BenchBullet : public Component {
    MD_COMPONENT(BenchBullet, Component)
    bool fromPlayer = true;
    float age = 0;
    bool hit = false;
    Rigidbody2D* body = nullptr;
    void Update() override {
        age += Time::deltaTime();
        if (hit) ++gGame.hitRefires;
        if (hit || age > kShotLife) fire();
    }
    void fire() {
        if (!body) body = GetComponent<Rigidbody2D>();
        std::uniform_real_distribution<float> angle(0, 6.2831853f);
        Vec2 from, v;
        if (fromPlayer) {
            from = BenchPlayer::instance->transform().position().xy();
            v = math::directionFromDeg(angle(gGameRng) * kRad2Deg) * kPlayerShotSpeed;
        } else {
            std::uniform_int_distribution<std::size_t> pick(0, gGameEnemies.size() - 1);
            from = gGameEnemies[pick(gGameRng)]->transform().position().xy();
            v = steer(from, BenchPlayer::instance->transform().position().xy(), kEnemyShotSpeed);
        }
        body->setPosition(from);
        body->setVelocity(v);
        age = std::uniform_real_distribution<float>(0, 0.2f)(gGameRng);
        hit = false;
        ++gGame.refires;
    }
    void OnTriggerEnter2D(Collider2D* other) override {
        ++gGame.hooks;
        int layer = other->gameObject()->layer();
        if (layer == kWallLayer || layer == (fromPlayer ? kEnemyLayer : kPlayerLayer)) hit = true;
    }
    void OnTriggerStay2D(Collider2D*) override { ++gGame.hooks; }
    void OnTriggerExit2D(Collider2D*) override { ++gGame.hooks; }
};
MD_REGISTER_COMPONENT(BenchBullet)

void setUpLayers() {
    Physics2D::IgnoreLayerCollision(kPlayerShotLayer, kPlayerShotLayer);
    Physics2D::IgnoreLayerCollision(kEnemyShotLayer, kEnemyShotLayer);
    Physics2D::IgnoreLayerCollision(kPlayerShotLayer, kEnemyShotLayer);
    Physics2D::IgnoreLayerCollision(kPlayerShotLayer, kPlayerLayer);
    Physics2D::IgnoreLayerCollision(kEnemyShotLayer, kEnemyLayer);
}

void buildGameScene(const Layout& layout) {
    Engine& e = Engine::get();
    e.reset();
    setUpLayers();
    GameObject* map = e.createObject("Tiles");
    for (Vec2 p : layout.tiles) {
        GameObject* t = e.createObject("Tile", &map->transform());
        t->setLayer(kWallLayer);
        t->transform().setPosition(p);
        t->AddComponent<BoxCollider2D>();
        t->AddComponent<BenchTile>();
    }
    GameObject* player = e.createObject("Player");
    player->setLayer(kPlayerLayer);
    player->AddComponent<Rigidbody2D>()->setFreezeRotation(true);
    player->AddComponent<CircleCollider2D>()->setRadius(kPlayerRadius);
    player->AddComponent<BenchPlayer>();
    player->transform().setPosition(playerTarget(0));
    gGameEnemies.clear();
    for (Vec2 p : layout.enemies) {
        GameObject* en = e.createObject("Enemy");
        en->setLayer(kEnemyLayer);
        en->transform().setPosition(p);
        en->AddComponent<Rigidbody2D>()->setFreezeRotation(true);
        en->AddComponent<CircleCollider2D>()->setRadius(kEnemyRadius);
        en->AddComponent<BenchEnemy>();
        gGameEnemies.push_back(en);
    }
    for (int i = 0; i < kPlayerBullets + kEnemyBullets; ++i) {
        bool fromPlayer = i < kPlayerBullets;
        GameObject* b = e.createObject(fromPlayer ? "Shot" : "Spit");
        b->setLayer(fromPlayer ? kPlayerShotLayer : kEnemyShotLayer);
        auto* rb = b->AddComponent<Rigidbody2D>();
        rb->setProjectile(true);
        auto* c = b->AddComponent<CircleCollider2D>();
        c->setRadius(fromPlayer ? kPlayerShotRadius : kEnemyShotRadius);
        c->setIsTrigger(true);
        auto* bullet = b->AddComponent<BenchBullet>();
        bullet->fromPlayer = fromPlayer;
        bullet->fire();
        bullet->age = static_cast<float>(i % 60) * kShotLife / 60;  // staggered
    }
}

void BM_RaidPeak_Game(benchmark::State& state) {
    Log::setConsoleLevel(LogLevel::Error);
    buildGameScene(makeLayout());
    for (int i = 0; i < kWarmupSteps; ++i) Engine::get().frame(kStep);
    gGame = {};
    PhysicsStats before = Physics2D::stats();
    for (auto _ : state) Engine::get().frame(kStep);
    PhysicsStats after = Physics2D::stats();
    const double steps = static_cast<double>(after.steps - before.steps);
    state.counters["hooks/step"] = static_cast<double>(gGame.hooks) / steps;
    state.counters["enters/step"] = static_cast<double>(after.enters - before.enters) / steps;
    state.counters["stays/step"] = static_cast<double>(after.stays - before.stays) / steps;
    state.counters["exits/step"] = static_cast<double>(after.exits - before.exits) / steps;
    state.counters["refires/step"] = static_cast<double>(gGame.refires) / steps;
    state.counters["touching"] = after.touchingPairs;
    double dist = 0;
    Vec2 pp = BenchPlayer::instance->transform().position().xy();
    for (GameObject* en : gGameEnemies) dist += math::distance(en->transform().position().xy(), pp);
    state.counters["enemyDist"] = dist / static_cast<double>(gGameEnemies.size());
    state.counters["hitRefires/step"] = static_cast<double>(gGame.hitRefires) / steps;
    Engine::get().reset();
}
BENCHMARK(BM_RaidPeak_Game)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// ---------------------------------------------------------------------------------------------
// Box2D alone.

struct BareBody {
    b2Body* body;
    int kind;  // 0 tile, 1 player, 2 enemy, 3 player bullet, 4 enemy bullet
    float age = 0;
    bool hit = false;
};

std::uint16_t bit(int layer) {
    return static_cast<std::uint16_t>(1u << (layer & 15));
}

class BareListener final : public b2ContactListener {
  public:
    std::vector<BareBody>* bodies = nullptr;
    void BeginContact(b2Contact* c) override {
        ++gBare.hooks;
        mark(c->GetFixtureA(), c->GetFixtureB());
        mark(c->GetFixtureB(), c->GetFixtureA());
    }
    void EndContact(b2Contact*) override { ++gBare.hooks; }

  private:
    void mark(b2Fixture* self, b2Fixture* other) {
        BareBody& s = (*bodies)[self->GetBody()->GetUserData().pointer];
        const BareBody& o = (*bodies)[other->GetBody()->GetUserData().pointer];
        if (s.kind == 3 && (o.kind == 0 || o.kind == 2)) s.hit = true;
        if (s.kind == 4 && (o.kind == 0 || o.kind == 1)) s.hit = true;
    }
};

struct BareScene {
    std::unique_ptr<b2World> world;
    std::vector<BareBody> bodies;
    BareListener listener;
    std::size_t player = 0;
    std::vector<std::size_t> enemies;
    double time = 0;

    b2Body* add(b2BodyType type, Vec2 p, int kind) {
        b2BodyDef def;
        def.type = type;
        def.position.Set(p.x, p.y);
        def.fixedRotation = kind != 0;
        def.userData.pointer = bodies.size();
        b2Body* b = world->CreateBody(&def);
        bodies.push_back({b, kind});
        return b;
    }
    static void fixture(b2Body* b, const b2Shape& shape, int layer, std::uint16_t mask,
                        bool sensor) {
        b2FixtureDef fd;
        fd.shape = &shape;
        fd.density = 1;
        fd.friction = 0.4f;
        fd.isSensor = sensor;
        fd.filter.categoryBits = bit(layer);
        fd.filter.maskBits = mask;
        b->CreateFixture(&fd);
    }
    void fire(BareBody& b) {
        std::uniform_real_distribution<float> angle(0, 6.2831853f);
        Vec2 from, v;
        Vec2 pp{bodies[player].body->GetPosition().x, bodies[player].body->GetPosition().y};
        if (b.kind == 3) {
            from = pp;
            v = math::directionFromDeg(angle(gBareRng) * kRad2Deg) * kPlayerShotSpeed;
        } else {
            std::uniform_int_distribution<std::size_t> pick(0, enemies.size() - 1);
            const b2Vec2& ep = bodies[enemies[pick(gBareRng)]].body->GetPosition();
            from = {ep.x, ep.y};
            v = steer(from, pp, kEnemyShotSpeed);
        }
        b.body->SetTransform({from.x, from.y}, 0);
        b.body->SetLinearVelocity({v.x, v.y});
        b.age = std::uniform_real_distribution<float>(0, 0.2f)(gBareRng);
        b.hit = false;
        ++gBare.refires;
    }
    void build(const Layout& layout, bool bulletBodies = true) {
        world = std::make_unique<b2World>(b2Vec2(0, 0));
        listener.bodies = &bodies;
        world->SetContactListener(&listener);
        bodies.reserve(layout.tiles.size() + layout.enemies.size() + 1 + kPlayerBullets +
                       kEnemyBullets);
        const std::uint16_t all = 0xFFFF;
        const std::uint16_t playerShotMask =
            all & ~bit(kPlayerShotLayer) & ~bit(kEnemyShotLayer) & ~bit(kPlayerLayer);
        const std::uint16_t enemyShotMask =
            all & ~bit(kPlayerShotLayer) & ~bit(kEnemyShotLayer) & ~bit(kEnemyLayer);
        b2PolygonShape box;
        box.SetAsBox(0.5f, 0.5f);
        for (Vec2 p : layout.tiles) fixture(add(b2_staticBody, p, 0), box, kWallLayer, all, false);
        b2CircleShape circle;
        circle.m_radius = kPlayerRadius;
        player = bodies.size();
        fixture(add(b2_dynamicBody, playerTarget(0), 1), circle, kPlayerLayer,
                all & ~bit(kPlayerShotLayer), false);
        circle.m_radius = kEnemyRadius;
        for (Vec2 p : layout.enemies) {
            enemies.push_back(bodies.size());
            fixture(add(b2_dynamicBody, p, 2), circle, kEnemyLayer, all & ~bit(kEnemyShotLayer),
                    false);
        }
        for (int i = 0; bulletBodies && i < kPlayerBullets + kEnemyBullets; ++i) {
            bool fromPlayer = i < kPlayerBullets;
            circle.m_radius = fromPlayer ? kPlayerShotRadius : kEnemyShotRadius;
            b2Body* b = add(b2_dynamicBody, {0, 0}, fromPlayer ? 3 : 4);
            fixture(b, circle, fromPlayer ? kPlayerShotLayer : kEnemyShotLayer,
                    fromPlayer ? playerShotMask : enemyShotMask, true);
            fire(bodies.back());
            bodies.back().age = static_cast<float>(i % 60) * kShotLife / 60;
        }
    }
    void step() {
        time += kStep;
        // What the components do in the engine case: steer, then step, then refire.
        b2Body* pb = bodies[player].body;
        Vec2 pp{pb->GetPosition().x, pb->GetPosition().y};
        Vec2 pv = steer(pp, playerTarget(time), kPlayerSpeed * 1.5f);
        pb->SetLinearVelocity({pv.x, pv.y});
        for (std::size_t i : enemies) {
            b2Body* e = bodies[i].body;
            Vec2 v = steer({e->GetPosition().x, e->GetPosition().y}, pp, kEnemySpeed);
            e->SetLinearVelocity({v.x, v.y});
        }
        world->Step(kStep, 8, 3);
        for (BareBody& b : bodies) {
            if (b.kind < 3) continue;
            b.age += kStep;
            if (b.hit) ++gBare.hitRefires;
            if (b.hit || b.age > kShotLife) fire(b);
        }
    }
};

void BM_RaidPeak_BareBox2D(benchmark::State& state) {
    BareScene scene;
    scene.build(makeLayout());
    for (int i = 0; i < kWarmupSteps; ++i) scene.step();
    gBare = {};
    std::uint64_t steps = 0;
    for (auto _ : state) {
        scene.step();
        ++steps;
    }
    state.counters["hooks/step"] = static_cast<double>(gBare.hooks) / static_cast<double>(steps);
    state.counters["refires/step"] =
        static_cast<double>(gBare.refires) / static_cast<double>(steps);
    state.counters["contacts"] = scene.world->GetContactCount();
    double dist = 0;
    const b2Vec2 pp = scene.bodies[scene.player].body->GetPosition();
    for (std::size_t i : scene.enemies) dist += b2Distance(scene.bodies[i].body->GetPosition(), pp);
    state.counters["enemyDist"] = dist / static_cast<double>(scene.enemies.size());
    state.counters["hitRefires/step"] =
        static_cast<double>(gBare.hitRefires) / static_cast<double>(steps);
}
BENCHMARK(BM_RaidPeak_BareBox2D)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Bullets without bodies: each step casts a ray from where the bullet is to where it will be,
// and the closest tile or target it crosses is its hit.
struct RayShot {
    Vec2 at, velocity;
    float age = 0;
    bool fromPlayer = true;
};

class ClosestHit final : public b2RayCastCallback {
  public:
    std::uint16_t hits = 0;  // the layers this bullet stops at
    bool hit = false;
    float ReportFixture(b2Fixture* f, const b2Vec2&, const b2Vec2&, float fraction) override {
        if ((f->GetFilterData().categoryBits & hits) == 0) return -1;  // passes through
        hit = true;
        return fraction;  // only something closer can replace it
    }
};

struct RayScene {
    BareScene bodies;  // tiles, player and enemies only
    std::vector<RayShot> shots;

    void fire(RayShot& s) {
        std::uniform_real_distribution<float> angle(0, 6.2831853f);
        const b2Vec2& p = bodies.bodies[bodies.player].body->GetPosition();
        Vec2 pp{p.x, p.y};
        if (s.fromPlayer) {
            s.at = pp;
            s.velocity = math::directionFromDeg(angle(gBareRng) * kRad2Deg) * kPlayerShotSpeed;
        } else {
            std::uniform_int_distribution<std::size_t> pick(0, bodies.enemies.size() - 1);
            const b2Vec2& ep = bodies.bodies[bodies.enemies[pick(gBareRng)]].body->GetPosition();
            s.at = {ep.x, ep.y};
            s.velocity = steer(s.at, pp, kEnemyShotSpeed);
        }
        s.age = std::uniform_real_distribution<float>(0, 0.2f)(gBareRng);
        ++gBare.refires;
    }
    void build(const Layout& layout) {
        bodies.build(layout, false);
        shots.resize(kPlayerBullets + kEnemyBullets);
        for (std::size_t i = 0; i < shots.size(); ++i) {
            shots[i].fromPlayer = i < static_cast<std::size_t>(kPlayerBullets);
            fire(shots[i]);
            shots[i].age = static_cast<float>(i % 60) * kShotLife / 60;
        }
    }
    void step() {
        bodies.step();  // steering and the world step; it holds no bullets
        const std::uint16_t playerShotHits = bit(kWallLayer) | bit(kEnemyLayer);
        const std::uint16_t enemyShotHits = bit(kWallLayer) | bit(kPlayerLayer);
        for (RayShot& s : shots) {
            s.age += kStep;
            const Vec2 to = s.at + s.velocity * kStep;
            ClosestHit hit;
            hit.hits = s.fromPlayer ? playerShotHits : enemyShotHits;
            bodies.world->RayCast(&hit, {s.at.x, s.at.y}, {to.x, to.y});
            if (hit.hit) {
                ++gBare.hooks;
                ++gBare.hitRefires;
            }
            if (hit.hit || s.age > kShotLife)
                fire(s);
            else
                s.at = to;
        }
    }
};

void BM_RaidPeak_BareBox2DRays(benchmark::State& state) {
    RayScene scene;
    scene.build(makeLayout());
    for (int i = 0; i < kWarmupSteps; ++i) scene.step();
    gBare = {};
    std::uint64_t steps = 0;
    for (auto _ : state) {
        scene.step();
        ++steps;
    }
    state.counters["hooks/step"] = static_cast<double>(gBare.hooks) / static_cast<double>(steps);
    state.counters["refires/step"] =
        static_cast<double>(gBare.refires) / static_cast<double>(steps);
    state.counters["contacts"] = scene.bodies.world->GetContactCount();
    state.counters["hitRefires/step"] =
        static_cast<double>(gBare.hitRefires) / static_cast<double>(steps);
}
BENCHMARK(BM_RaidPeak_BareBox2DRays)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
}  // namespace md

int main(int argc, char** argv) {
    return md::bench::runWithSummary(argc, argv, [](const md::bench::CaseTimes& t) {
        // The step times and the game's ratio to each baseline.
        const double g = t("BM_RaidPeak_Game"), b = t("BM_RaidPeak_BareBox2D"),
                     r = t("BM_RaidPeak_BareBox2DRays");
        if (g <= 0) return;
        if (b > 0)
            std::printf(
                "\nRaid peak step: game %.3f ms, bare Box2D with sensor bullets %.3f ms, "
                "ratio %.2f (goal <= 0.50)\n",
                g, b, g / b);
        if (r > 0)
            std::printf(
                "Raid peak step: game %.3f ms, bare Box2D with ray bullets %.3f ms, "
                "ratio %.2f (goal <= 1.00)\n",
                g, r, g / r);
    });
}
