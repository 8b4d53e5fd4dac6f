/*
 * Stores a box's size and hands the physics world one four-point polygon centred on the offset.
 */
#include "engine/physics/BoxCollider2D.h"

namespace md {

MD_REGISTER_COMPONENT(BoxCollider2D)

void BoxCollider2D::setSize(Vec2 size) {
    size_ = size;
    shapeChanged();
}

void BoxCollider2D::buildShapes(std::vector<ColliderShape>& out) const {
    out.push_back(ColliderShape::box(offset(), size_));
}

}  // namespace md
