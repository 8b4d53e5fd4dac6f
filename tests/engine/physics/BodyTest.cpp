// Rigid bodies as game code drives them, the particle contact entry point, and bodies from data.
#include <string>
#include <vector>

#include "PhysicsProbe.h"
#include "engine/core/GameObject.h"
#include "engine/core/StateDump.h"

namespace md::test {
namespace {

using Log = std::vector<std::string>;
using BodyTest = PhysicsTest;

// Compares whole lines, so "Crate CollisionEnter Wall" does not also count the mirrored "Wall
// CollisionEnter Crate".
int count(const Log& log, const std::string& line) {
    int n = 0;
    for (const auto& l : log) n += l == line;
    return n;
}

TEST_F(BodyTest, VelocityForcesAndTeleportsMoveTheTransform) {
    GameObject* o = makeCircle("Ball", {0, 0}, 0.5f);
    auto* rb = o->GetComponent<Rigidbody2D>();
    rb->setVelocity({2, 0});
    // A step is 1/60 s, so 30 steps at 2 units a second carry the ball 1 unit.
    steps(30);
    EXPECT_NEAR(o->transform().position().x, 1, 1e-3);
    EXPECT_NEAR(rb->position().x, 1, 1e-3);
    // A push of 6 forces of 10 N in one call acts over the next step: 60 N for 1/60 s on 1 kg.
    rb->setVelocity({});
    for (int i = 0; i < 6; ++i) rb->AddForce({10, 0});
    steps(1);
    EXPECT_NEAR(rb->velocity().x, 1, 1e-3);
    // An impulse changes the velocity at once: 3 on a mass of 1 kg reads back as 3 before any step
    // runs.
    rb->AddForce({0, 3}, ForceMode2D::Impulse);
    EXPECT_NEAR(rb->velocity().y, 3, 1e-3);
    // Moving the transform teleports the body; setting the body's pose moves the transform.
    o->transform().setPosition({10, 10});
    // The push above left the ball moving at (1, 3). Unless it is stopped, the next step would
    // carry it about 0.017 past 10, outside the tolerance.
    rb->setVelocity({});
    steps(1);
    EXPECT_NEAR(rb->position().x, 10, 1e-3);
    rb->setPosition({-4, 2});
    EXPECT_EQ(o->transform().position(), Vec3(-4, 2, 0));
    rb->setRotation(45);
    EXPECT_FLOAT_EQ(o->transform().rotation(), 45);
    steps(1);
    EXPECT_NEAR(o->transform().position().x, -4, 1e-4);
    EXPECT_NEAR(rb->rotation(), 45, 1e-3);
}

TEST_F(BodyTest, GravityScaleFreezeRotationAndKinematicBodies) {
    Physics2D::setGravity({0, -10});
    GameObject* heavy = makeCircle("Heavy", {0, 0}, 0.5f);
    GameObject* floaty = makeCircle("Floaty", {5, 0}, 0.5f);
    floaty->GetComponent<Rigidbody2D>()->setGravityScale(0);
    GameObject* lift = makeBox("Lift", {10, 0}, {1, 1}, {.type = RigidbodyType2D::Kinematic});
    auto* lrb = lift->GetComponent<Rigidbody2D>();
    lrb->setVelocity({0, 1});
    lrb->AddForce({100, 0});  // kinematic bodies ignore forces
    // Sixty steps make one second: gravity of -10 brings the heavy ball to a speed of -10, the
    // scale of 0 keeps the other at rest, and the lift rises 1 unit at its own speed, untouched by
    // gravity.
    steps(60);
    EXPECT_NEAR(heavy->GetComponent<Rigidbody2D>()->velocity().y, -10, 0.05);
    EXPECT_NEAR(floaty->transform().position().y, 0, 1e-5);
    EXPECT_NEAR(lift->transform().position().y, 1, 1e-3);
    EXPECT_NEAR(lift->transform().position().x, 10, 1e-5);

    auto* rb = heavy->GetComponent<Rigidbody2D>();
    // Without drag the spin stays at 180 degrees a second, so 30 steps turn the ball by 90
    // degrees.
    rb->setAngularDrag(0);
    rb->setAngularVelocity(180);
    steps(30);
    EXPECT_NEAR(heavy->transform().rotation(), 90, 0.5);
    // Freezing clears the present spin at once, with no step in between, and the torque impulse
    // that follows must not start a new one.
    rb->setFreezeRotation(true);
    EXPECT_EQ(rb->angularVelocity(), 0);
    rb->AddTorque(50, ForceMode2D::Impulse);
    steps(10);
    EXPECT_NEAR(heavy->transform().rotation(), 90, 0.5);
}

TEST_F(BodyTest, SwitchedOffBodyStandsStillAndLeavesQueries) {
    GameObject* o = makeCircle("Enemy", {0, 0}, 0.5f);
    auto* rb = o->GetComponent<Rigidbody2D>();
    rb->setVelocity({3, 0});
    rb->setSimulated(false);
    steps(10);
    EXPECT_EQ(o->transform().position().x, 0);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    // Switched back on where its transform is now.
    o->transform().setPosition({2, 0});
    rb->setSimulated(true);
    // Asked before any step: switching on puts the collider back at the transform's position
    // immediately.
    EXPECT_EQ(Physics2D::OverlapPoint({2, 0}), o->GetComponent<Collider2D>());
    // The velocity set before the switch-off is still there: 2 + 3 * 10 / 60 = 2.5.
    steps(10);
    EXPECT_NEAR(o->transform().position().x, 2.5f, 1e-3);
}

TEST_F(BodyTest, AddingOrRemovingABodyMovesTheObjectsColliders) {
    makeBox("Wall", {0, 0}, {1, 4}, {.body = false});
    // The crate's left edge is at 0.4 and the wall's right edge at 0.5, so they overlap from the
    // start and only the missing body keeps them silent.
    GameObject* crate = makeBox("Crate", {0.9f, 0}, {1, 1}, {.body = false});
    steps(2);
    EXPECT_TRUE(takeLog().empty()) << "two static colliders";
    auto* rb = crate->AddComponent<Rigidbody2D>();
    EXPECT_EQ(crate->GetComponent<Collider2D>()->attachedRigidbody(), rb);
    steps(1);
    EXPECT_EQ(count(takeLog(), "Crate CollisionEnter Wall"), 1);
    Destroy(rb);
    // Destroy takes effect at the end of a frame. A frame of length 0 lets that happen without
    // simulated time passing, so the exit comes from the removal itself.
    Engine::get().frame(0);
    EXPECT_EQ(count(takeLog(), "Crate CollisionExit Wall"), 1);
    EXPECT_EQ(crate->GetComponent<Collider2D>()->attachedRigidbody(), nullptr);
    EXPECT_TRUE(crate->GetComponent<Collider2D>()->inWorld());
    steps(2);
    EXPECT_TRUE(takeLog().empty());
}

TEST_F(BodyTest, TurningIntoAProjectileKeepsVelocity) {
    GameObject* o = makeCircle("Shot", {0, 0}, 0.1f);
    auto* rb = o->GetComponent<Rigidbody2D>();
    rb->setVelocity({6, 0});
    rb->setProjectile(true);
    EXPECT_EQ(rb->velocity(), Vec2(6, 0));
    steps(10);
    EXPECT_NEAR(o->transform().position().x, 1, 1e-3);
    // The change to kinematic must keep the velocity too: another 10 steps at 6 add 1 unit, from 1
    // to 2.
    rb->setBodyType(RigidbodyType2D::Kinematic);
    steps(10);
    EXPECT_NEAR(o->transform().position().x, 2, 1e-3);
}

TEST_F(BodyTest, ParticleContactReachesTheSystemAndTheTouchedObject) {
    GameObject* system = Engine::get().createObject("Sparks");
    system->AddComponent<ContactProbe>();
    GameObject* enemy = makeCircle("Enemy", {3, 0}, 0.5f, {.layer = 9});
    makeBox("Zone", {1, 0}, {0.5f, 2}, {.body = false, .trigger = true});
    // The sweep crosses the trigger zone between 0.75 and 1.25 and stops at the enemy's left edge,
    // 3 - 0.5 = 2.5.
    RaycastHit2D hit = Physics2D::particleContact(system, {0, 0}, {4, 0}, 0.05f);
    ASSERT_EQ(hit.collider, enemy->GetComponent<Collider2D>()) << "particles pass triggers";
    EXPECT_NEAR(hit.point.x, 2.5f, 0.02f);
    EXPECT_NEAR(hit.normal.x, -1, 1e-3);
    EXPECT_EQ(takeLog(), (Log{"Sparks Particle Enemy", "Enemy Particle Sparks"}));
    // A thin particle, a mask that leaves the enemy out, and a miss.
    EXPECT_TRUE(Physics2D::particleContact(system, {0, 0}, {4, 0}, 0));
    // Drops the lines of the thin hit, so that the empty log below speaks for the two misses
    // alone.
    takeLog();
    EXPECT_FALSE(Physics2D::particleContact(system, {0, 0}, {4, 0}, 0.05f, ~(1u << 9)));
    EXPECT_FALSE(Physics2D::particleContact(system, {0, 0}, {2, 0}, 0.05f));
    EXPECT_TRUE(takeLog().empty());
}

class BodyDataTest : public PhysicsTest {
  protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        useTestAssets("engine/physics/assets");
    }
    static GameObject* byName(const std::string& name) {
        for (GameObject* o : Engine::get().objects())
            if (o && o->name == name) return o;
        return nullptr;
    }
};

TEST_F(BodyDataTest, SceneDataSetsBodiesAndLayerIgnoresOutliveSceneLoads) {
    ASSERT_TRUE(Engine::get().loadSceneNow("Bodies"));
    GameObject* lift = byName("Lift");
    ASSERT_NE(lift, nullptr);
    auto* rb = lift->GetComponent<Rigidbody2D>();
    EXPECT_EQ(rb->bodyType(), RigidbodyType2D::Kinematic);
    EXPECT_EQ(rb->velocity(), Vec2(0, 2));
    EXPECT_TRUE(byName("Gate")->GetComponent<Collider2D>()->isTrigger());
    EXPECT_FLOAT_EQ(byName("Coin")->GetComponent<CircleCollider2D>()->radius(), 0.25f);
    steps(30);
    EXPECT_NEAR(lift->transform().position().y, 1, 1e-3);
    // The state dump shows the body's current state.
    Json dump = dumpState();
    // Without this flag the test would pass when the dump lacks the object or its body, since the
    // checks sit inside the loops.
    bool seen = false;
    for (const Json& o : dump["objects"])
        if (o["path"] == "/Lift")
            for (const Json& c : o["components"])
                if (c["type"] == "Rigidbody2D") {
                    EXPECT_EQ(c["bodyType"], "Kinematic");
                    EXPECT_EQ(c["velocity"], Json::array({0, 2}));
                    seen = true;
                }
    EXPECT_TRUE(seen);

    Physics2D::IgnoreLayerCollision(6, 10);
    ASSERT_TRUE(Engine::get().loadSceneNow("Bodies"));
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(6, 10));

    std::string error;
    EXPECT_FALSE(Engine::get().loadSceneNow("BadBody", &error));
    EXPECT_NE(error.find("Sideways"), std::string::npos) << error;
}

TEST_F(BodyDataTest, KeptPlayerHearsTheOldSceneLeaveAndMeetsTheNewOne) {
    ASSERT_TRUE(Engine::get().loadSceneNow("Bodies"));
    GameObject* player = makeCircle("Player", {5, 0}, 0.4f);  // inside the gate
    DontDestroyOnLoad(player);
    steps(1);
    EXPECT_EQ(count(takeLog(), "Player TriggerEnter Gate"), 1);
    ASSERT_TRUE(Engine::get().loadSceneNow("Bodies"));
    // The exit arrives during the load, without a step, and it is the only line: the enter from
    // the new gate has to wait for the step below.
    EXPECT_EQ(takeLog(), (Log{"Player TriggerExit Gate"}));
    steps(1);
    EXPECT_EQ(takeLog(), (Log{"Player TriggerEnter Gate"})) << "the new scene's gate";
}

}  // namespace
}  // namespace md::test
