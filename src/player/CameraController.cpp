#include "player/CameraController.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Screen.h"
#include "player/CameraBounds.h"
#include "ui/GameSettings.h"

namespace md {

Ref<CameraController> CameraController::instance;

void CameraController::describe(ClassBuilder<CameraController>& b) {
    b.field("moveSpeed", &CameraController::moveSpeed)
        .field("target", &CameraController::target)
        .field("anim", &CameraController::anim)
        .field("ScreenSizeX", &CameraController::ScreenSizeX)
        .field("ScreenSizeY", &CameraController::ScreenSizeY)
        .op("camShake", &CameraController::camShake)
        .op("weakCamShake", &CameraController::weakCamShake)
        .op("weakestCamShake", &CameraController::weakestCamShake)
        .op("shiftCam", &CameraController::shiftCam)
        .op("resetCam", &CameraController::resetCam)
        .op("RescaleCamera", &CameraController::RescaleCamera);
}

void CameraController::Update() {
    GameObject* t = target.get();
    if (!t) return;
    const Vec3 here = transform().position();
    const Vec3 goal{t->transform().position().x, t->transform().position().y, here.z};
    const Vec3 to = goal - here;
    const float remaining = to.magnitude();
    const float step = moveSpeed * Time::deltaTime();
    // Landing exactly on the point once within one step: the camera never overshoots.
    if (remaining <= step || remaining == 0)
        transform().setPosition(goal);
    else
        transform().setPosition(here + to * (step / remaining));
}

void CameraController::LateUpdate() {
    // The bars outside a letterboxed view are cleared with the rest of the screen. The window
    // mode stays the player's choice on the desktop, so no full-screen request is made here.
    RenderWorld::get().setScreenClearColor({0, 0, 0, 1});
    // Near a level's edge the view stops at the rock instead of showing what lies past it. This
    // runs after the glide and the animator's shakes have placed the camera, on what is drawn.
    const CameraBounds* bounds = CameraBounds::instance.get();
    const Camera* cam = viewCamera();
    if (!bounds || !cam) return;
    Transform& shown = cam->transform();
    const CameraView view = cam->view(Screen::width(), Screen::height());
    const Vec3 here = shown.position();
    const Vec2 c = bounds->clamp(here.xy(), view.halfWidth, view.halfHeight);
    if (c != here.xy()) shown.setPosition({c.x, c.y, here.z});
}

void CameraController::trigger(const char* name) {
    // Every shake comes through here; the player may turn them off.
    if (!GameSettings::screenShake()) return;
    if (Animator* a = anim.get()) a->SetTrigger(name);
}

void CameraController::shiftCam() {
    if (Animator* a = anim.get()) {
        a->SetTrigger("ShiftTrigger");
        a->SetBool("Shift", true);
    }
}

void CameraController::resetCam() {
    if (Animator* a = anim.get()) a->SetBool("Shift", false);
}

Camera* CameraController::viewCamera() const {
    if (Camera* c = GetComponent<Camera>()) return c;
    return GetComponentInChildren<Camera>(true);
}

void CameraController::RescaleCamera() {
    const int width = Screen::width();
    const int height = Screen::height();
    if (width == ScreenSizeX && height == ScreenSizeY) return;
    Camera* cam = viewCamera();
    if (cam && width > 0 && height > 0) {
        const float a = (static_cast<float>(width) / static_cast<float>(height)) / 1.7777778f;
        if (a < 1) {
            cam->rect = Rect{0, (1 - a) * 0.5f, 1, a};
        } else {
            const float w = 1 / a;
            cam->rect = Rect{(1 - w) * 0.5f, 0, w, 1};
        }
    }
    ScreenSizeX = width;
    ScreenSizeY = height;
}

CameraController* CameraController::of(GameObject* camera) {
    if (!camera) return nullptr;
    if (auto* c = camera->GetComponent<CameraController>()) return c;
    return camera->GetComponentInParent<CameraController>();
}

MD_REGISTER_COMPONENT(CameraController)

}  // namespace md
