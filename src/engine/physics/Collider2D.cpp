/*
 * Keeps a collider's own settings and leaves the rest to the single PhysicsWorld. Enabling and
 * disabling tell the world to take the collider in or let it go, and the setters store the new
 * value before reporting the change. Questions about the body, bounds and points are passed on to
 * the world.
 */
#include "engine/physics/Collider2D.h"

#include "engine/physics/PhysicsWorld.h"

namespace md {

namespace {
// Only grows, so a collider made later has a higher number; the order in which a pair hears its
// hooks rests on this.
std::uint64_t gNextColliderOrder = 1;
}

MD_REGISTER_COMPONENT(Collider2D)

Collider2D::Collider2D() : order_(gNextColliderOrder++) {}

// A copy gets its own order number and leaves slot_ and ignoreCount_ at their defaults, so it
// starts outside the world with no ignored pairs.
Collider2D::Collider2D(const Collider2D& o)
    : Component(o), isTrigger_(o.isTrigger_), offset_(o.offset_), order_(gNextColliderOrder++) {}

Collider2D::~Collider2D() {
    PhysicsWorld::get().colliderDestroyed(this);
}

void Collider2D::setIsTrigger(bool trigger) {
    // Setting the same value again must not end a touch that is still going on.
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    // A touch changes kind: the old one ends and a new one begins at the next step.
    PhysicsWorld::get().colliderChanged(this, true);
}

void Collider2D::setOffset(Vec2 offset) {
    offset_ = offset;
    shapeChanged();
}

void Collider2D::shapeChanged() {
    PhysicsWorld::get().colliderChanged(this, false);
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    return PhysicsWorld::get().attachedRigidbody(this);
}

Bounds2D Collider2D::bounds() const {
    return PhysicsWorld::get().bounds(this);
}

bool Collider2D::OverlapPoint(Vec2 point) const {
    return PhysicsWorld::get().overlapPoint(this, point);
}

void Collider2D::OnEnable() {
    PhysicsWorld::get().colliderEnabled(this);
}
void Collider2D::OnDisable() {
    PhysicsWorld::get().colliderDisabled(this);
}

}  // namespace md
