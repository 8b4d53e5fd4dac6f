// A beat for the animation demo scene: every interval it toggles the door, fires the pistol and,
// every other beat, shakes the camera rig, so that a headless run shows states, sprite frames and
// keyed positions changing in its state dump.
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"

namespace md {

class DemoAnimationBeat : public Component {
    MD_COMPONENT(DemoAnimationBeat, Component)
    Ref<Animator> door;
    Ref<Animator> gun;
    Ref<Animator> cameraShake;
    float interval = 0.5f;
    int beats = 0;
    static void describe(ClassBuilder<DemoAnimationBeat>& b) {
        b.field("door", &DemoAnimationBeat::door)
            .field("gun", &DemoAnimationBeat::gun)
            .field("cameraShake", &DemoAnimationBeat::cameraShake)
            .field("interval", &DemoAnimationBeat::interval)
            .field("beats", &DemoAnimationBeat::beats)
            .op("Beat", &DemoAnimationBeat::Beat);
    }
    void Start() override { InvokeRepeating("Beat", interval, interval); }
    void Beat() {
        ++beats;
        if (door) door->SetBool("isOpen", !door->GetBool("isOpen"));
        if (gun) gun->SetTrigger("Fire");
        if (cameraShake && beats % 2 == 0) cameraShake->SetTrigger("Shake");
    }
};
MD_REGISTER_COMPONENT(DemoAnimationBeat)

}  // namespace md
