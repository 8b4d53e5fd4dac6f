#pragma once
// A circle of `radius` around the offset. A scaled object scales the radius by the larger of its
// two scale factors.
#include "engine/physics/Collider2D.h"

namespace md {

class CircleCollider2D : public Collider2D {
    MD_COMPONENT(CircleCollider2D, Collider2D)
    float radius() const { return radius_; }
    void setRadius(float radius);

    void buildShapes(std::vector<ColliderShape>& out) const override;

    static void describe(ClassBuilder<CircleCollider2D>& b) {
        b.field("radius", &CircleCollider2D::radius_);
    }

  private:
    float radius_ = 0.5f;
};

}  // namespace md
