#pragma once
// A rectangle of `size` centred on the offset, turning with the object.
#include "engine/physics/Collider2D.h"

namespace md {

class BoxCollider2D : public Collider2D {
    MD_COMPONENT(BoxCollider2D, Collider2D)
    Vec2 size() const { return size_; }
    void setSize(Vec2 size);

    void buildShapes(std::vector<ColliderShape>& out) const override;

    static void describe(ClassBuilder<BoxCollider2D>& b) { b.field("size", &BoxCollider2D::size_); }

  private:
    Vec2 size_{1, 1};
};

}  // namespace md
