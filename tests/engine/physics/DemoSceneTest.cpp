// The physics demo scene as the headless runner plays it: bodies meet and a trigger fires.
#include "PhysicsProbe.h"
#include "engine/core/GameObject.h"
#include "engine/physics/demo/ContactCounter.h"

namespace md::test {
namespace {

using DemoSceneTest = PhysicsTest;

// Each exact count doubles as a check against repeated hooks: a ball that entered the zone twice,
// or was still inside after the 120 frames, would fail here.
TEST_F(DemoSceneTest, BallsMeetTheZoneFiresAndTheFastBulletStops) {
    ASSERT_TRUE(Engine::get().loadSceneNow("PhysicsDemo"));
    frames(120);
    // Returns the counter of the first object with that name, or null when none matches.
    auto counter = [](const char* name) -> ContactCounter* {
        for (GameObject* o : Engine::get().objects())
            if (o && o->name == name) return o->GetComponent<ContactCounter>();
        return nullptr;
    };
    ContactCounter* ball = counter("Ball");
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->triggerEnters, 1);
    EXPECT_EQ(ball->triggerExits, 1);
    EXPECT_EQ(ball->lastTriggerWith, "Zone");
    EXPECT_EQ(ball->collisionEnters, 1);
    EXPECT_EQ(ball->lastCollisionWith, "Wall");
    EXPECT_GT(ball->collisionStays, 0);
    EXPECT_EQ(counter("Left Ball")->lastCollisionWith, "Right Ball");
    // The normal points from the other collider towards the receiver, so the ball on the right,
    // struck from its left, sees (1, 0).
    EXPECT_EQ(counter("Right Ball")->lastNormal, Vec2(1, 0));
    EXPECT_EQ(counter("Bullet")->collisionEnters, 1);
    EXPECT_EQ(counter("Thin Wall")->lastCollisionWith, "Bullet");
}

}  // namespace
}  // namespace md::test
