// The gameplay camera: the glide never overshoots and stands still without a target, the shake
// and shift requests drive its animator without disturbing the glide, and the letterbox fits a
// 16:9 view into any screen.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/Screen.h"
#include "player/CameraController.h"
#include "support/EngineTest.h"

namespace md {
namespace {

class CameraControllerTest : public test::EngineTest {
  protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        // The rig glides; the view under it carries the lens and the shakes, whose clips key
        // the view's local position.
        rig = Engine::get().createObject("Camera Rig");
        rig->transform().setPosition({0, 0, -10});
        view = Engine::get().createObject("Main Camera", &rig->transform());
        camera = view->AddComponent<Camera>();
        anim = view->AddComponent<Animator>();
        anim->controller = "Camera/Main";
        controller = rig->AddComponent<CameraController>();
        controller->anim = anim;
        controller->moveSpeed = 6;  // 0.1 a frame
    }
    void TearDown() override {
        Screen::applied(1280, 720, false);
        test::EngineTest::TearDown();
    }
    GameObject* rig = nullptr;
    GameObject* view = nullptr;
    Camera* camera = nullptr;
    Animator* anim = nullptr;
    CameraController* controller = nullptr;
};

TEST_F(CameraControllerTest, GlidesAtItsSpeedLandsExactlyAndKeepsItsDepth) {
    frames(3);
    EXPECT_EQ(rig->transform().position(), (Vec3{0, 0, -10})) << "no target: stays";

    GameObject* target = Engine::get().createObject("Player");
    target->transform().setPosition({0.25f, 0, 3});
    controller->target = target;
    frames(1);
    EXPECT_NEAR(rig->transform().position().x, 0.1f, 1e-5f);
    frames(1);
    EXPECT_NEAR(rig->transform().position().x, 0.2f, 1e-5f);
    frames(1);
    const Vec3 p = rig->transform().position();
    EXPECT_FLOAT_EQ(p.x, 0.25f) << "lands on the point instead of passing it";
    EXPECT_FLOAT_EQ(p.z, -10);
    frames(5);
    EXPECT_FLOAT_EQ(rig->transform().position().x, 0.25f);

    // A shake moves the view, never the rig: the glide goes on at its own pace underneath.
    target->transform().setPosition({1.25f, 0, 0});
    controller->camShake();
    frames(3);
    EXPECT_NEAR(rig->transform().position().x, 0.55f, 1e-5f);
    EXPECT_EQ(anim->currentStateName(), "Shake");
    EXPECT_NE(view->transform().localPosition(), (Vec3{0, 0, 0})) << "the shake moves the view";
}

TEST_F(CameraControllerTest, RequestsDriveTheShakesAndTheShift) {
    frames(1);
    controller->camShake();
    frames(1);
    EXPECT_EQ(anim->currentStateName(), "Shake");
    controller->weakestCamShake();
    frames(1);
    EXPECT_EQ(anim->currentStateName(), "WeakerShake");
    controller->shiftCam();
    frames(1);
    EXPECT_EQ(anim->currentStateName(), "Shift");
    EXPECT_TRUE(anim->GetBool("Shift"));
    controller->resetCam();
    frames(1);
    EXPECT_EQ(anim->currentStateName(), "Still");
    EXPECT_EQ(CameraController::of(view), controller) << "found from the view, on its rig";
}

TEST_F(CameraControllerTest, TheLetterboxFitsSixteenByNine) {
    struct Case {
        int w, h;
        Rect rect;
    } cases[] = {
        {1000, 1000, Rect{0, 0.21875f, 1, 0.5625f}},
        {2400, 1080, Rect{0.1f, 0, 0.8f, 1}},
        {1280, 720, Rect{0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        Screen::applied(c.w, c.h, false);
        controller->RescaleCamera();
        EXPECT_NEAR(camera->rect.x, c.rect.x, 1e-5f);
        EXPECT_NEAR(camera->rect.y, c.rect.y, 1e-5f);
        EXPECT_NEAR(camera->rect.width, c.rect.width, 1e-5f);
        EXPECT_NEAR(camera->rect.height, c.rect.height, 1e-5f);
        EXPECT_EQ(controller->ScreenSizeX, c.w);
        EXPECT_EQ(controller->ScreenSizeY, c.h);
    }
    // The same screen again leaves a rect changed by hand alone.
    camera->rect = Rect{0, 0, 0.5f, 0.5f};
    controller->RescaleCamera();
    EXPECT_FLOAT_EQ(camera->rect.width, 0.5f);
}

}  // namespace
}  // namespace md
