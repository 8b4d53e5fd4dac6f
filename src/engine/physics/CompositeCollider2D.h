#pragma once
// Many rectangles acting as one collider (tile holes, pits, merged walls): one set of hooks and
// one entry in query results however many boxes it holds. Boxes that share a whole edge are
// merged before they reach the world, so a body sliding along a row of tiles meets no seams.
#include "engine/physics/Collider2D.h"

namespace md {

struct CompositeBox {
    Vec2 center{};
    Vec2 size{1, 1};
    static void describe(StructBuilder<CompositeBox>& b) {
        b.field("center", &CompositeBox::center).field("size", &CompositeBox::size);
    }
};

class CompositeCollider2D : public Collider2D {
    MD_COMPONENT(CompositeCollider2D, Collider2D)
    const std::vector<CompositeBox>& boxes() const { return boxes_; }
    void setBoxes(std::vector<CompositeBox> boxes);
    void addBox(Vec2 center, Vec2 size);
    void clearBoxes();

    void buildShapes(std::vector<ColliderShape>& out) const override;

    static void describe(ClassBuilder<CompositeCollider2D>& b) {
        b.field("boxes", &CompositeCollider2D::boxes_);
    }

  private:
    std::vector<CompositeBox> boxes_;
};

}  // namespace md
