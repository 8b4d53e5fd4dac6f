#pragma once
// The gameplay camera's rig: it glides after its target, and its animator plays the shakes and
// the shift. The shakes move the animator's object (a child of the rig, or the rig itself when
// nothing follows), so the glide and the shake never fight over one position.
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace md {

class CameraController : public Component {
    MD_COMPONENT(CameraController, Component)
    static Ref<CameraController> instance;  // never assigned

    float moveSpeed = 0;     // glide speed, world units per second
    Ref<GameObject> target;  // what the camera follows; may be empty
    Ref<Animator> anim;      // shakes and the shift
    int ScreenSizeX = 0;     // screen size at the last letterbox computation
    int ScreenSizeY = 0;

    static void describe(ClassBuilder<CameraController>& b);
    void Update() override;
    // Before the frame is drawn: the whole screen, letterbox bars included, starts black, and
    // the view is kept inside the scene's CameraBounds when it has them.
    void LateUpdate() override;

    void camShake() { trigger("Shake"); }
    void weakCamShake() { trigger("WeakShake"); }
    void weakestCamShake() { trigger("WeakerShake"); }
    void shiftCam();
    void resetCam();
    // Fits a 16:9 view into the screen with black bars.
    void RescaleCamera();

    // The controller of a camera object: on the object itself or on one of its parents.
    static CameraController* of(GameObject* camera);

  private:
    void trigger(const char* name);
    Camera* viewCamera() const;
};

}  // namespace md
