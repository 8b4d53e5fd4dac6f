#pragma once
// The shape side of 2D physics. A collider joins the physics world while it is enabled on an
// active object and leaves it when disabled, deactivated or destroyed (a collider that leaves
// while touching sends the exit hooks). It moves with the Rigidbody2D on its object or the
// nearest parent; without one it is a static collider.
//
// Geometry is given in the object's local space (offset, size, radius, points) and follows the
// transform's scale. Change it through the setters so the world sees the change at once; the
// fields are reflected so that scene data and templates can set them.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace md {

class Rigidbody2D;
struct ColliderShape;

namespace physics_detail {
// A slot number in the physics world that a copy of a component never inherits.
struct Slot {
    int value = -1;
    Slot() = default;
    Slot(const Slot&) {}
    Slot& operator=(const Slot&) { return *this; }
};
struct Count {
    int value = 0;
    Count() = default;
    Count(const Count&) {}
    Count& operator=(const Count&) { return *this; }
};
}  // namespace physics_detail

// World-space bounds.
struct Bounds2D {
    Vec2 min, max;
    Vec2 center() const { return (min + max) * 0.5f; }
    Vec2 size() const { return max - min; }
};

class Collider2D : public Component {
    MD_COMPONENT(Collider2D, Component)
    Collider2D();
    Collider2D(const Collider2D& o);
    ~Collider2D() override;

    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool trigger);
    Vec2 offset() const { return offset_; }
    void setOffset(Vec2 offset);

    // The body this collider moves with (nullptr: a static collider).
    Rigidbody2D* attachedRigidbody() const;
    // True while the collider is part of the physics world.
    bool inWorld() const { return slot_.value >= 0; }
    // World bounds of the shapes (empty at the object's position while out of the world).
    Bounds2D bounds() const;
    bool OverlapPoint(Vec2 point) const;
    // Creation order, the order queries report colliders in.
    std::uint64_t creationOrder() const { return order_; }

    void OnEnable() override;
    void OnDisable() override;

    // The shapes in the object's local space (before its scale). Called by the physics world.
    virtual void buildShapes(std::vector<ColliderShape>& out) const = 0;

    static void describe(ClassBuilder<Collider2D>& b) {
        b.field("isTrigger", &Collider2D::isTrigger_).field("offset", &Collider2D::offset_);
    }

  protected:
    // Tells the world that the shapes changed.
    void shapeChanged();

  private:
    friend class PhysicsWorld;
    bool isTrigger_ = false;
    Vec2 offset_{};
    std::uint64_t order_ = 0;
    physics_detail::Slot slot_;
    physics_detail::Count ignoreCount_;
};

// One convex piece of a collider: a circle, or a convex polygon of 3 to 8 points.
struct ColliderShape {
    enum class Kind { Circle, Polygon };
    Kind kind = Kind::Circle;
    Vec2 center{};
    float radius = 0;
    int count = 0;
    Vec2 points[8];

    static ColliderShape circle(Vec2 center, float radius) {
        ColliderShape s;
        s.kind = Kind::Circle;
        s.center = center;
        s.radius = radius;
        return s;
    }
    static ColliderShape box(Vec2 center, Vec2 size) {
        ColliderShape s;
        s.kind = Kind::Polygon;
        s.count = 4;
        Vec2 h = size * 0.5f;
        s.points[0] = center + Vec2{-h.x, -h.y};
        s.points[1] = center + Vec2{h.x, -h.y};
        s.points[2] = center + Vec2{h.x, h.y};
        s.points[3] = center + Vec2{-h.x, h.y};
        return s;
    }
};

}  // namespace md
