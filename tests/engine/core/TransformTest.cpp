// World rotation under mirrored parents: it is the way the object's x axis is drawn, so what
// reads an object's rotation (a bullet leaving a fire point) goes where the sprite points.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "support/EngineTest.h"

namespace md {
namespace {

class TransformTest : public test::EngineTest {};

// The drawn direction of an object's x axis, in degrees, its own scale left out.
float drawnAngle(const Transform& t) {
    const Transform* p = t.parent();
    Affine2 m = p ? p->localToWorld() : Affine2{};
    const float r = t.localRotation() * 3.14159265f / 180;
    const Vec2 v = m.applyVector({std::cos(r), std::sin(r)});
    return std::atan2(v.y, v.x) * 180 / 3.14159265f;
}

float wrapped(float deg) {
    float d = std::fmod(deg, 360.0f);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return d;
}

TEST_F(TransformTest, WorldRotationFollowsTheDrawingThroughMirroredParents) {
    GameObject* root = Engine::get().createObject("Avatar");
    GameObject* arm = Engine::get().createObject("Arm", &root->transform());
    GameObject* muzzle = Engine::get().createObject("Muzzle", &arm->transform());
    muzzle->transform().setLocalRotation(10);
    struct Case {
        const char* what;
        Vec3 rootScale, armScale;
        float rootTurn;
        bool sameWay;  // drawn the same way, not only along the same line
    };
    const Case cases[] = {
        {"avatar facing right", {1, 1, 1}, {1, 1, 1}, 0, true},
        {"avatar facing left, arm flipped both ways", {-1, 1, 1}, {-1, -1, 1}, 0, true},
        {"mirrored in x, turned", {-1, 1, 1}, {1, 1, 1}, 30, false},
        {"mirrored in y", {1, -1, 1}, {1, 1, 1}, -20, true},
        {"mirrored twice", {-1, 1, 1}, {1, -1, 1}, 45, false},
    };
    for (const Case& c : cases) {
        for (float aim : {0.f, 40.f, 150.f, -100.f}) {
            SCOPED_TRACE(testing::Message() << c.what << ", aim " << aim);
            root->transform().setLocalScale(c.rootScale);
            root->transform().setLocalRotation(c.rootTurn);
            arm->transform().setLocalScale(c.armScale);
            arm->transform().setRotation(aim);
            EXPECT_NEAR(wrapped(arm->transform().rotation() - aim), 0, 1e-3f);
            // A negative scale's half turn is never counted, so the rest of the chains only
            // keep to the line they are drawn along.
            const float off =
                wrapped(muzzle->transform().rotation() - drawnAngle(muzzle->transform()));
            if (c.sameWay)
                EXPECT_NEAR(off, 0, 1e-3f);
            else
                EXPECT_NEAR(std::fabs(off), 180, 1e-3f);
        }
    }
}

}  // namespace
}  // namespace md
