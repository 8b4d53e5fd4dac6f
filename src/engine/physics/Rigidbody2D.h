#pragma once
// A body that moves the colliders on its object and on its children (those without a body of
// their own). Dynamic bodies respond to forces and contacts, kinematic ones move only by their
// velocity, static ones stay where their transform puts them.
//
// A projectile body (`projectile`) is not simulated as a rigid body: each fixed step it is swept
// along its path, so a fast bullet cannot pass through a thin wall, and it delivers the hooks a
// body would (collision enter with point and normal, trigger enter/stay/exit). A solid
// projectile stops at the first solid collider it meets and keeps only the velocity along the
// surface; it does not push other bodies except by the impulse of that hit.
//
// Moving the transform teleports the body at the next fixed step; after each step the body's
// pose is written back to the transform.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Collider2D.h"

namespace md {

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };
enum class ForceMode2D { Force = 0, Impulse = 1 };

// Scene data may name the body type ("Dynamic", "Kinematic", "Static") or give its number.
template <>
struct Codec<RigidbodyType2D, void> {
    static bool load(RigidbodyType2D& out, const Json& j, LoadContext& ctx, std::string& err);
    static Json dump(const RigidbodyType2D& v, DumpContext&);
};

class Rigidbody2D : public Component {
    MD_COMPONENT(Rigidbody2D, Component)
    Rigidbody2D() = default;
    Rigidbody2D(const Rigidbody2D&) = default;
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType() const { return bodyType_; }
    void setBodyType(RigidbodyType2D type);
    bool isProjectile() const { return projectile_; }
    void setProjectile(bool projectile);

    Vec2 velocity() const;
    void setVelocity(Vec2 v);
    // Degrees per second, counter-clockwise.
    float angularVelocity() const;
    void setAngularVelocity(float degPerSecond);
    void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    // The body's pose (the transform's after a step); setting them teleports the body now.
    Vec2 position() const;
    void setPosition(Vec2 p);
    float rotation() const;  // degrees
    void setRotation(float deg);

    bool simulated() const { return simulated_; }
    void setSimulated(bool on);
    float gravityScale() const { return gravityScale_; }
    void setGravityScale(float scale);
    bool freezeRotation() const { return freezeRotation_; }
    void setFreezeRotation(bool freeze);
    float mass() const { return mass_; }
    void setMass(float mass);
    float drag() const { return drag_; }
    void setDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag);

    bool inWorld() const { return slot_.value >= 0; }

    void OnEnable() override;
    void OnDisable() override;

    static void describe(ClassBuilder<Rigidbody2D>& b) {
        b.field("bodyType", &Rigidbody2D::bodyType_)
            .field("projectile", &Rigidbody2D::projectile_)
            .field("simulated", &Rigidbody2D::simulated_)
            .field("mass", &Rigidbody2D::mass_)
            .field("drag", &Rigidbody2D::drag_)
            .field("angularDrag", &Rigidbody2D::angularDrag_)
            .field("gravityScale", &Rigidbody2D::gravityScale_)
            .field("freezeRotation", &Rigidbody2D::freezeRotation_)
            .field("velocity", &Rigidbody2D::velocity_)
            .field("angularVelocity", &Rigidbody2D::angularVelocity_);
    }

  private:
    friend class PhysicsWorld;
    RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
    bool projectile_ = false;
    bool simulated_ = true;
    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    float gravityScale_ = 1;
    bool freezeRotation_ = false;
    // Mirrors of the body's state (what the state dump shows; the start values from data).
    Vec2 velocity_{};
    float angularVelocity_ = 0;
    physics_detail::Slot slot_;
};

}  // namespace md
