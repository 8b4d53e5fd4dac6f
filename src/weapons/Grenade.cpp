#include "weapons/Grenade.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "player/PlayerController.h"
#include "weapons/Gun.h"

namespace md {

namespace {

constexpr float kMinSpeed = 0.05f;

// The aim, taken from where the gun sits on the arm: a mirrored arm turns the gun's own axes
// around, the line from the arm's pivot to the gun never.
Vec2 throwDirection(const Transform& own) {
    PlayerController* player = PlayerController::instance.get();
    Gun* gun = Gun::instance.get();
    GameObject* arm = player ? player->gunArm.get() : nullptr;
    if (gun && arm) {
        const Vec2 d = (gun->transform().position() - arm->transform().position()).xy();
        if (d.magnitude() > 0.00001f) return d.normalized();
    }
    const float a = own.rotation() * kDeg2Rad;
    return {std::cos(a), std::sin(a)};
}

}  // namespace

void Grenade::describe(ClassBuilder<Grenade>& b) {
    b.field("throwSpeed", &Grenade::throwSpeed)
        .field("fuse", &Grenade::fuse)
        .field("bounce", &Grenade::bounce)
        .field("spinSpeed", &Grenade::spinSpeed)
        .field("blast", &Grenade::blast)
        .field("theBody", &Grenade::theBody)
        .op("Explode", &Grenade::Explode);
}

void Grenade::Start() {
    rb_ = GetComponent<Rigidbody2D>();
    if (Rigidbody2D* body = rb_.get()) body->setVelocity(throwDirection(transform()) * throwSpeed);
    Invoke("Explode", fuse);
}

void Grenade::Update() {
    Rigidbody2D* body = rb_.get();
    GameObject* drawing = theBody.get();
    if (!body || !drawing) return;
    // It spins while it rolls and lies still once it has stopped.
    const float speed = body->velocity().magnitude();
    if (speed > kMinSpeed && throwSpeed > 0)
        drawing->transform().setLocalRotation(drawing->transform().localRotation() +
                                              spinSpeed * Time::deltaTime() * speed / throwSpeed);
}

void Grenade::OnCollisionEnter2D(const Collision2D& collision) {
    Rigidbody2D* body = rb_.get();
    const Vec2 n = collision.normal();
    if (!body || n.magnitude() < 0.5f) return;
    // The speed it met the obstacle with, mirrored about the contact's normal.
    const Vec2 other = collision.rigidbody ? collision.rigidbody->velocity() : Vec2{};
    const Vec2 v = other - collision.relativeVelocity;
    const float along = v.x * n.x + v.y * n.y;
    if (along == 0) return;
    body->setVelocity((v - n * (2 * along)) * bounce);
}

void Grenade::Explode() {
    if (exploded_) return;
    exploded_ = true;
    if (GameObject* b = blast.get()) Instantiate(b, transform().position(), 0);
    Destroy(gameObject());
}

MD_REGISTER_COMPONENT(Grenade)

}  // namespace md
