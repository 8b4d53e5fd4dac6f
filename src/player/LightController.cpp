/*
 * Switches a light on and off by the player's distance. Start caches the light component; Update
 * measures the distance while a player controller exists and then compares it with
 * availableDistance.
 */
#include "player/LightController.h"

#include "engine/core/Engine.h"
#include "player/PlayerController.h"

namespace md {

Ref<LightController> LightController::instance;

void LightController::describe(ClassBuilder<LightController>& b) {
    b.field("availableDistance", &LightController::availableDistance)
        .field("Distance", &LightController::Distance)
        .field("Lightcomponent", &LightController::Lightcomponent)
        .field("Player", &LightController::Player);
}

void LightController::Start() {
    instance = this;
    Lightcomponent = GetComponent<Light2D>();
}

void LightController::Update() {
    // Without a player, Distance keeps its last value and the comparison below still runs on it.
    if (PlayerController::instance) {
        Player = FindWithTag("Player");
        if (GameObject* p = Player.get())
            Distance = math::distance(p->transform().position(), transform().position());
    }
    Light2D* light = Lightcomponent.get();
    if (!light) return;
    // Exactly at the edge the light keeps whatever state it had.
    if (Distance < availableDistance)
        light->setEnabled(true);
    else if (Distance > availableDistance)
        light->setEnabled(false);
}

MD_REGISTER_COMPONENT(LightController)

}  // namespace md
