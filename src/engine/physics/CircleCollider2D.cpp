/*
 * Stores a circle's radius and hands the physics world a single circle around the collider's
 * offset.
 */
#include "engine/physics/CircleCollider2D.h"

namespace md {

MD_REGISTER_COMPONENT(CircleCollider2D)

void CircleCollider2D::setRadius(float radius) {
    radius_ = radius;
    shapeChanged();
}

void CircleCollider2D::buildShapes(std::vector<ColliderShape>& out) const {
    out.push_back(ColliderShape::circle(offset(), radius_));
}

}  // namespace md
