#pragma once
// A simple polygon (convex or not, either winding) from its points around the offset. Concave
// outlines are cut into triangles; the world only ever sees convex pieces.
#include "engine/physics/Collider2D.h"

namespace md {

class PolygonCollider2D : public Collider2D {
    MD_COMPONENT(PolygonCollider2D, Collider2D)
    const std::vector<Vec2>& points() const { return points_; }
    void setPoints(std::vector<Vec2> points);

    void buildShapes(std::vector<ColliderShape>& out) const override;

    static void describe(ClassBuilder<PolygonCollider2D>& b) {
        b.field("points", &PolygonCollider2D::points_);
    }

  private:
    std::vector<Vec2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

}  // namespace md
