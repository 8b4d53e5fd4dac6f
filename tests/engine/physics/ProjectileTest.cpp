// Projectile bodies: swept each step so that nothing tunnels, with the hooks a body would get.
#include <cmath>
#include <string>
#include <vector>

#include "PhysicsProbe.h"
#include "engine/core/GameObject.h"

namespace md::test {
namespace {

using Log = std::vector<std::string>;
using ProjectileTest = PhysicsTest;

// Counts whole-line matches; each comparison adds 0 or 1.
int count(const Log& log, const std::string& line) {
    int n = 0;
    for (const auto& l : log) n += l == line;
    return n;
}

// For a circle, size is the radius; for a box it is the full side length.
struct ShotCase {
    const char* name;
    bool circle;
    float size;
};

class FastShotTest : public PhysicsTest, public ::testing::WithParamInterface<ShotCase> {};

TEST_P(FastShotTest, HundredMetresPerSecondStopsAtAThinWallWithItsHook) {
    // 100 m/s covers 1.67 m per step; the wall is 0.2 m thick.
    GameObject* wall = makeBox("Wall", {5, 0}, {0.2f, 4}, {.body = false});
    const ShotCase& c = GetParam();
    // The 0.3 m height differs from the wall's centre, so the contact check on y shows that the
    // point lies on the bullet's path.
    GameObject* bullet = c.circle
                             ? makeCircle("Bullet", {0, 0.3f}, c.size, {.projectile = true})
                             : makeBox("Bullet", {0, 0.3f}, {c.size, c.size}, {.projectile = true});
    auto* rb = bullet->GetComponent<Rigidbody2D>();
    rb->setVelocity({100, 0});
    // Touching needs almost 4.9 m of travel, which the third step covers (3 x 1.67 = 5 m). The
    // remaining steps would expose a second enter or a bullet that slips through late.
    steps(6);
    Log log = takeLog();
    ASSERT_EQ(count(log, "Bullet CollisionEnter Wall"), 1);
    EXPECT_EQ(count(log, "Wall CollisionEnter Bullet"), 1);
    const Collision2D& hit = bullet->GetComponent<ContactProbe>()->lastCollision;
    EXPECT_EQ(hit.gameObject, wall);
    // The normal points from the wall back at the bullet. The near face is at 5 - 0.1 = 4.9.
    EXPECT_NEAR(hit.normal().x, -1, 1e-3);
    EXPECT_NEAR(hit.GetContact(0).point.x, 4.9f, 0.02f);
    EXPECT_NEAR(hit.GetContact(0).point.y, 0.3f, 0.02f);
    // It stopped at the wall's face with its speed into the wall gone, and the transform knows.
    EXPECT_LT(bullet->transform().position().x, 4.9f);
    // The lower bound allows one bullet size plus 5 cm of gap, so a bullet halted well short of
    // the wall fails too.
    EXPECT_GT(bullet->transform().position().x, 4.9f - c.size - 0.05f);
    EXPECT_NEAR(rb->velocity().x, 0, 1e-4);
    EXPECT_NEAR(rb->position().x, bullet->transform().position().x, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Shapes, FastShotTest,
                         ::testing::Values(ShotCase{"RoundBullet", true, 0.1f},
                                           ShotCase{"ThinBullet", false, 0.02f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProjectileTest, TriggerBulletCrossingAThinZoneInOneStepEntersThenExits) {
    // The first step carries the bullet from 0 to 1.67 m, while the zone spans only 0.95 to 1.05.
    // Neither end of the step overlaps it, so only the sweep can find the contact.
    GameObject* bullet = makeCircle("Bullet", {0, 0}, 0.05f, {.projectile = true, .trigger = true});
    makeBox("Zone", {1, 0}, {0.1f, 2}, {.body = false, .trigger = true});
    makeBox("Wall", {10, 0}, {0.2f, 2}, {.body = false});
    bullet->GetComponent<Rigidbody2D>()->setVelocity({100, 0});
    steps(1);
    // Comparing the complete log also fixes the order: the bullet hears the hook before the zone.
    // The exit is held back until the following step.
    EXPECT_EQ(takeLog(), (Log{"Bullet TriggerEnter Zone", "Zone TriggerEnter Bullet"}));
    steps(1);
    EXPECT_EQ(takeLog(), (Log{"Bullet TriggerExit Zone", "Zone TriggerExit Bullet"}));
    // A trigger bullet is not stopped by solid colliders; it hears them as triggers.
    steps(6);
    Log log = takeLog();
    EXPECT_EQ(count(log, "Bullet TriggerEnter Wall"), 1);
    EXPECT_EQ(count(log, "Bullet TriggerExit Wall"), 1);
    EXPECT_GT(bullet->transform().position().x, 11);
}

TEST_F(ProjectileTest, SlowBulletThroughAWideZoneStaysEveryStep) {
    GameObject* bullet = makeCircle("Bullet", {0, 0}, 0.1f, {.projectile = true, .trigger = true});
    GameObject* enemy = makeCircle("Enemy", {2, 0}, 0.5f);
    bullet->GetComponent<Rigidbody2D>()->setVelocity({6, 0});
    int enterStep = -1, exitStep = -1, stays = 0;
    // Draining the log after each single step ties every hook to its step index. Enter and exit
    // are read from the enemy's side and stays from the bullet's, so both sides get checked.
    for (int i = 0; i < 60; ++i) {
        steps(1);
        for (const auto& l : takeLog()) {
            if (l == "Enemy TriggerEnter Bullet") enterStep = i;
            if (l == "Bullet TriggerStay Enemy") ++stays;
            if (l == "Enemy TriggerExit Bullet") exitStep = i;
        }
    }
    ASSERT_GE(enterStep, 0);
    ASSERT_GT(exitStep, enterStep);
    // 1.2 m of overlap (radius 0.5 + 0.1, both ways) at 0.1 m per step.
    EXPECT_NEAR(exitStep - enterStep, 12, 1);
    // The enter and exit steps raise no stay of their own: a 12-step span gives 11 stays.
    EXPECT_EQ(stays, exitStep - enterStep - 1);
    EXPECT_NEAR(enemy->transform().position().x, 2, 1e-4) << "a trigger pushes nothing";
}

TEST_F(ProjectileTest, LayerMatrixAndIgnoreCollisionLetBulletsThrough) {
    GameObject* wall = makeBox("Wall", {3, 0}, {0.2f, 4}, {.body = false, .layer = 8});
    GameObject* a = makeCircle("A", {0, 1}, 0.05f, {.projectile = true, .layer = 9});
    GameObject* b = makeCircle("B", {0, -1}, 0.05f, {.projectile = true, .layer = 10});
    // Each bullet passes for a different reason: A because layers 9 and 8 ignore each other, B
    // because its collider is paired with the wall's. B's layer 10 is not ignored, so the second
    // call is tested on its own.
    Physics2D::IgnoreLayerCollision(9, 8);
    Physics2D::IgnoreCollision(b->GetComponent<Collider2D>(), wall->GetComponent<Collider2D>());
    for (GameObject* o : {a, b}) o->GetComponent<Rigidbody2D>()->setVelocity({60, 0});
    // Ten steps at 60 m/s cover 10 m, far past the wall at 3.
    steps(10);
    EXPECT_TRUE(takeLog().empty());
    EXPECT_GT(a->transform().position().x, 9);
    EXPECT_GT(b->transform().position().x, 9);
}

TEST_F(ProjectileTest, MovesLikeABodyUnderVelocityForceAndTeleport) {
    GameObject* shot = makeCircle("Shot", {0, 0}, 0.1f, {.projectile = true});
    auto* rb = shot->GetComponent<Rigidbody2D>();
    rb->setVelocity({3, 0});
    // Sixty steps make one second, so 3 m/s should give 3 m.
    steps(60);
    EXPECT_NEAR(rb->position().x, 3, 1e-3);
    EXPECT_NEAR(shot->transform().position().x, 3, 1e-3);
    // One second of a 2 N force on 1 kg adds 2 m/s.
    for (int i = 0; i < 60; ++i) {
        // The force is added again before every step because each call acts for one step: 60 x 2 /
        // 60 = 2 m/s.
        rb->AddForce({0, 2});
        steps(1);
    }
    EXPECT_NEAR(rb->velocity().y, 2, 1e-3);
    // Moving the transform teleports it: no sweep across the gap.
    makeBox("Wall", {10, 0}, {0.2f, 40}, {.body = false});
    // The shot is near x = 6 by now, so the wall at 10 lies between it and its new place. A sweep
    // over the jump would log a collision.
    shot->transform().setPosition({20, 0});
    rb->setVelocity({1, 0});
    steps(1);
    EXPECT_TRUE(takeLog().empty());
    EXPECT_NEAR(rb->position().x, 20 + 1.0f / 60, 1e-3);
    // Rotation follows the angular velocity unless frozen.
    rb->setAngularDrag(0);
    rb->setAngularVelocity(90);
    steps(60);
    EXPECT_NEAR(shot->transform().rotation(), 90, 0.1);
    rb->setFreezeRotation(true);
    // At the earlier spin these ten steps would add 15 degrees, so an unchanged angle shows the
    // freeze working.
    steps(10);
    EXPECT_NEAR(shot->transform().rotation(), 90, 0.1);
}

TEST_F(ProjectileTest, RicochetTurnedInItsEnterHookFliesOff) {
    makeBox("Wall", {3, 0}, {0.2f, 4}, {.body = false});
    GameObject* shot = makeCircle("Shot", {0, 0}, 0.1f, {.projectile = true});
    auto* rb = shot->GetComponent<Rigidbody2D>();
    rb->setVelocity({30, 0});
    auto* probe = shot->GetComponent<ContactProbe>();
    // The probe stores lastCollision before calling this. relativeVelocity is the other body's
    // velocity minus the shot's, here (-30, 0), so negating it gives the incoming (30, 0), which
    // the normal (-1, 0) reflects to (-30, 0).
    probe->onEnter = [rb, probe](GameObject*) {
        const Collision2D& c = probe->lastCollision;
        rb->setVelocity(math::reflect(-c.relativeVelocity, c.normal()));
    };
    steps(30);
    Log log = takeLog();
    EXPECT_EQ(count(log, "Shot CollisionEnter Wall"), 1);
    EXPECT_EQ(count(log, "Shot CollisionExit Wall"), 1);
    EXPECT_NEAR(rb->velocity().x, -30, 1e-3);
    // Contact comes in the sixth step, at 0.5 m per step. The other 24 steps carry the shot about
    // 12 m back, well past its start.
    EXPECT_LT(shot->transform().position().x, 0);
}

TEST_F(ProjectileTest, SolidBulletHandsItsMomentumToTheBodyItHits) {
    GameObject* enemy = makeCircle("Enemy", {2, 0}, 0.5f);
    enemy->GetComponent<Rigidbody2D>()->setMass(4);
    GameObject* shot = makeCircle("Shot", {0, 0}, 0.1f, {.projectile = true});
    shot->GetComponent<Rigidbody2D>()->setVelocity({20, 0});
    // The gap between the surfaces is 1.4 m and each step covers 0.33 m, so they meet in the fifth
    // step and have several more to settle at a common speed.
    steps(10);
    EXPECT_EQ(count(takeLog(), "Enemy CollisionEnter Shot"), 1);
    // 1 kg at 20 m/s into 4 kg at rest, sticking: both at 4 m/s.
    EXPECT_NEAR(enemy->GetComponent<Rigidbody2D>()->velocity().x, 4, 0.2);
    EXPECT_NEAR(shot->GetComponent<Rigidbody2D>()->velocity().x, 4, 0.2);
}

TEST_F(ProjectileTest, ProjectilesMeetEachOtherOnlyWhereTheyAreAtTheSameTime) {
    auto shoot = [](const char* name, Vec2 from, Vec2 v, int layer) {
        GameObject* o =
            makeCircle(name, from, 0.1f, {.projectile = true, .trigger = true, .layer = layer});
        o->GetComponent<Rigidbody2D>()->setVelocity(v);
        return o;
    };
    // Head on at 100 m/s between them: they cross inside one step.
    shoot("Shot", {0, 0}, {50, 0}, 9);
    shoot("Spit", {1.2f, 0}, {-50, 0}, 10);
    // Paths that cross inside one step, but not at the same moment.
    shoot("Early", {0, 5}, {60, 0}, 9);
    // Late reaches the crossing point (0.9, 5) while Early is still at x = 0.5. Their centres come
    // no closer than about 0.28 m, more than the 0.2 m of both radii, so no hook is due.
    shoot("Late", {0.9f, 4.5f}, {0, 60}, 10);
    steps(1);
    EXPECT_EQ(takeLog(), (Log{"Shot TriggerEnter Spit", "Spit TriggerEnter Shot"}));
    steps(1);
    EXPECT_EQ(takeLog(), (Log{"Shot TriggerExit Spit", "Spit TriggerExit Shot"}));
    steps(8);
    EXPECT_TRUE(takeLog().empty());

    // Shot2 and Spit2 repeat the head-on case with the same gap and speeds, so the layer rule
    // alone explains the silence. The row at y = -20 keeps them clear of the earlier shots.
    Physics2D::IgnoreLayerCollision(9, 10);
    shoot("Shot2", {0, -20}, {50, 0}, 9);
    shoot("Spit2", {1.2f, -20}, {-50, 0}, 10);
    steps(2);
    EXPECT_TRUE(takeLog().empty());
}

TEST_F(ProjectileTest, QueriesFindProjectilesToo) {
    GameObject* shot = makeCircle("Shot", {1, 1}, 0.2f, {.projectile = true, .trigger = true});
    // No step has run yet, so queries must see a projectile as soon as it is created. The centres
    // are 0.3 m apart, within the 0.4 m of both radii.
    EXPECT_EQ(Physics2D::OverlapCircle({1.3f, 1}, 0.2f), shot->GetComponent<Collider2D>());
    RaycastHit2D hit = Physics2D::Raycast({-5, 1}, {1, 0});
    EXPECT_EQ(hit.collider, shot->GetComponent<Collider2D>());
    // The ray from the left meets the circle's near edge at 1 - 0.2 = 0.8, although the collider
    // is a trigger.
    EXPECT_NEAR(hit.point.x, 0.8f, 1e-4);
    // Turning simulation off hides the body from the same query that found it above.
    shot->GetComponent<Rigidbody2D>()->setSimulated(false);
    EXPECT_EQ(Physics2D::OverlapCircle({1.3f, 1}, 0.2f), nullptr);
}

}  // namespace
}  // namespace md::test
