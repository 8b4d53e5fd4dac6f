/*
 * Forwards the component's calls to the one physics world, which holds the moving body, and reads
 * or writes the body type in scene data. Enabling and disabling enter and leave that world.
 * Setters for settings store the value first and then notify the world, while motion and pose
 * calls pass straight through. A change of body type or projectile mode rebuilds the body; other
 * settings only ask for an update.
 */
#include "engine/physics/Rigidbody2D.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace md {

MD_REGISTER_COMPONENT(Rigidbody2D)

namespace {
// Indexed by the enum's numeric value, so the order must match RigidbodyType2D.
constexpr const char* kTypeNames[] = {"Dynamic", "Kinematic", "Static"};
PhysicsWorld& world() {
    return PhysicsWorld::get();
}
}  // namespace

// Accepts an exact, case-sensitive name or an integer from 0 to 2. On failure it fills err and
// leaves out untouched; a fractional number such as 1.0 is refused too.
bool Codec<RigidbodyType2D, void>::load(RigidbodyType2D& out, const Json& j, LoadContext&,
                                        std::string& err) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        for (int i = 0; i < 3; ++i)
            if (s == kTypeNames[i]) return out = static_cast<RigidbodyType2D>(i), true;
        return err = "unknown body type \"" + s + "\" (Dynamic, Kinematic or Static)", false;
    }
    if (j.is_number_integer()) {
        long long v = j.get<long long>();
        if (v >= 0 && v <= 2) return out = static_cast<RigidbodyType2D>(v), true;
        return err = "body type " + j.dump() + " is out of range (0 to 2)", false;
    }
    return err = "expected a body type name, got " + jsonKindName(j), false;
}

Json Codec<RigidbodyType2D, void>::dump(const RigidbodyType2D& v, DumpContext&) {
    int i = static_cast<int>(v);
    // An out-of-range value is written as its number instead of indexing past the names.
    return i >= 0 && i <= 2 ? Json(kTypeNames[i]) : Json(i);
}

Rigidbody2D::~Rigidbody2D() {
    // Skipped when the body holds no slot, so a component that never entered the world does not
    // call into it.
    if (inWorld()) world().bodyDisabled(this);
}

void Rigidbody2D::OnEnable() {
    world().bodyEnabled(this);
}

void Rigidbody2D::OnDisable() {
    // A body has no switch of its own (that is `simulated`): only leaving the world or being
    // destroyed takes it out.
    if (gameObject()->activeInHierarchy() && !enabled()) return;
    world().bodyDisabled(this);
}

void Rigidbody2D::setBodyType(RigidbodyType2D type) {
    // Setting the same type again must not cost a rebuild.
    if (type == bodyType_) return;
    bodyType_ = type;
    world().bodyRebuild(this);
}

void Rigidbody2D::setProjectile(bool projectile) {
    if (projectile == projectile_) return;
    projectile_ = projectile;
    world().bodyRebuild(this);
}

Vec2 Rigidbody2D::velocity() const {
    return world().velocity(this);
}
void Rigidbody2D::setVelocity(Vec2 v) {
    world().setVelocity(this, v);
}
float Rigidbody2D::angularVelocity() const {
    return world().angularVelocity(this);
}
void Rigidbody2D::setAngularVelocity(float d) {
    world().setAngularVelocity(this, d);
}
void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
    world().addForce(this, force, mode);
}
void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    world().addTorque(this, torque, mode);
}

Vec2 Rigidbody2D::position() const {
    return world().position(this);
}
void Rigidbody2D::setPosition(Vec2 p) {
    // The null pointer marks the part of the pose that is not being set, here the rotation.
    world().setPose(this, &p, nullptr);
}
float Rigidbody2D::rotation() const {
    return world().rotation(this);
}
void Rigidbody2D::setRotation(float deg) {
    world().setPose(this, nullptr, &deg);
}

void Rigidbody2D::setSimulated(bool on) {
    simulated_ = on;
    world().bodySimulated(this);
}

void Rigidbody2D::setGravityScale(float scale) {
    // Refuses NaN and infinity; zero and negative scales are accepted.
    if (!std::isfinite(scale)) return;
    gravityScale_ = scale;
    world().bodyPropertiesChanged(this);
}

void Rigidbody2D::setFreezeRotation(bool freeze) {
    freezeRotation_ = freeze;
    // Clears the stored spin before the world is told, so the mirror does not keep a stale value
    // while rotation is frozen.
    if (freeze) angularVelocity_ = 0;
    world().bodyPropertiesChanged(this);
}

void Rigidbody2D::setMass(float mass) {
    // Written as a negated comparison so that NaN, for which every ordering test is false, is
    // rejected along with zero and negatives. The old mass stays.
    if (!(mass > 0) || !std::isfinite(mass)) {
        Log::error(gameObject()->path() + ": Rigidbody2D mass must be above 0");
        return;
    }
    mass_ = mass;
    world().bodyPropertiesChanged(this);
}

void Rigidbody2D::setDrag(float drag) {
    // Zero is valid here, unlike for mass; negative, NaN or infinite drag is ignored without a log
    // message.
    if (!(drag >= 0) || !std::isfinite(drag)) return;
    drag_ = drag;
    world().bodyPropertiesChanged(this);
}

void Rigidbody2D::setAngularDrag(float drag) {
    if (!(drag >= 0) || !std::isfinite(drag)) return;
    angularDrag_ = drag;
    world().bodyPropertiesChanged(this);
}

}  // namespace md
