#pragma once
// A level light that shines only while the player is near it.
#include "engine/core/GameObject.h"
#include "engine/render/Light2D.h"

namespace md {

class LightController : public Component {
    MD_COMPONENT(LightController, Component)
    static Ref<LightController> instance;

    float availableDistance = 0;  // on while the player is nearer than this
    float Distance = 0;           // the player's distance at the last measurement
    Ref<Light2D> Lightcomponent;
    Ref<GameObject> Player;

    static void describe(ClassBuilder<LightController>& b);
    void Start() override;
    void Update() override;
};

}  // namespace md
