#pragma once
// A line through a list of points (two for a laser or a tether), drawn as a strip whose width
// and colour run from the start values to the end values.
#include <vector>

#include "engine/render/Renderer.h"

namespace md {

class LineRenderer : public Renderer {
    MD_COMPONENT(LineRenderer, Renderer)
    std::vector<Vec3> positions{Vec3{0, 0, 0}, Vec3{1, 0, 0}};
    // World positions, or positions in the object's local space.
    bool useWorldSpace = true;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 1};
    std::string material = "Default";

    int positionCount() const { return static_cast<int>(positions.size()); }
    void setPositionCount(int count);
    // Out-of-range indices are ignored (reads give the origin).
    void SetPosition(int index, Vec3 position);
    Vec3 GetPosition(int index) const;

    bool worldBounds(Bounds2& out) const override;
    void draw(RenderContext& ctx) override;

    static void describe(ClassBuilder<LineRenderer>& b) {
        b.field("positions", &LineRenderer::positions)
            .field("useWorldSpace", &LineRenderer::useWorldSpace)
            .field("startWidth", &LineRenderer::startWidth)
            .field("endWidth", &LineRenderer::endWidth)
            .field("startColor", &LineRenderer::startColor)
            .field("endColor", &LineRenderer::endColor)
            .field("material", &LineRenderer::material);
    }

  private:
    Vec2 worldPoint(int index) const;
};

}  // namespace md
