/*
 * Moves an object round a circle by advancing an angle and writing the position directly. Start
 * records the possible centres, and each Update refreshes the player's position, waits out the
 * delay, reveals the body and then places the object.
 */
#include "enemies/RotateCircle.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "player/PlayerController.h"

namespace md {

namespace {
Vec2 playerAt() {
    PlayerController* p = PlayerController::instance.get();
    // Without a player the centre falls back to the world origin.
    if (!p) return {};
    const Vec3 at = p->transform().position();
    return {at.x, at.y};
}
}  // namespace

void RotateCircle::describe(ClassBuilder<RotateCircle>& b) {
    b.field("RotateSpeed", &RotateCircle::RotateSpeed)
        .field("Radius", &RotateCircle::Radius)
        .field("delayTime", &RotateCircle::delayTime)
        .field("counterClock", &RotateCircle::counterClock)
        .field("followPlayer", &RotateCircle::followPlayer)
        .field("fixedPlayer", &RotateCircle::fixedPlayer)
        .field("theBody", &RotateCircle::theBody)
        .field("lightObject", &RotateCircle::lightObject)
        .field("isExpand", &RotateCircle::isExpand)
        .field("_centre", &RotateCircle::_centre)
        .field("fixedPlayerCenter", &RotateCircle::fixedPlayerCenter)
        .field("_angle", &RotateCircle::_angle);
}

void RotateCircle::Start() {
    const Vec3 at = transform().position();
    _centre = {at.x, at.y};
    fixedPlayerCenter = playerAt();
    playerCenter = fixedPlayerCenter;
}

Vec2 RotateCircle::centre() const {
    // Following wins when both player flags are set.
    if (followPlayer) return playerCenter;
    if (fixedPlayer) return fixedPlayerCenter;
    return _centre;
}

void RotateCircle::Update() {
    const float dt = Time::deltaTime();
    playerCenter = playerAt();
    // Growth runs during the delay too: a radius of 1 with a 2 second delay starts orbiting at
    // about 3.
    if (isExpand) Radius += dt;
    if (delayTime > 0) {
        delayTime -= dt;
        return;
    }
    // The light is switched on together with a hidden body; a body already showing leaves it
    // untouched.
    if (SpriteRenderer* body = theBody.get();
        body && (!body->enabled() || !body->gameObject()->activeSelf())) {
        body->setEnabled(true);
        body->gameObject()->SetActive(true);
        SetActive(lightObject, true);
    }
    _angle += RotateSpeed * dt;
    // Angle 0 is straight above the centre. A small positive angle moves right, so the orbit runs
    // clockwise; mirroring x reverses it.
    const float s = counterClock ? -1.0f : 1.0f;
    const Vec2 c = centre();
    transform().setPosition(
        {s * std::sin(_angle) * Radius + c.x, std::cos(_angle) * Radius + c.y, 0});
}

MD_REGISTER_COMPONENT(RotateCircle)

}  // namespace md
