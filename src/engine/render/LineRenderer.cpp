/*
 * Turns a list of points into a strip of separate quads, one per segment, and hands them to the
 * painter in one call. The setters keep the list within its limits, worldPoint() brings a stored
 * point into world space, and both the bounds and the drawing are built on it. With fewer than two
 * points there is neither a box nor a picture.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Painter.h"

namespace md {

MD_REGISTER_COMPONENT(LineRenderer)

namespace {
// A line with more points than this is a data mistake, not a drawing.
constexpr int kMaxPositions = 4096;
}  // namespace

void LineRenderer::setPositionCount(int count) {
    if (count < 0 || count > kMaxPositions) {
        Log::warning("LineRenderer on \"" + name() + "\": position count " + std::to_string(count) +
                     " is out of range");
        count = std::clamp(count, 0, kMaxPositions);
    }
    positions.resize(static_cast<std::size_t>(count));
}

void LineRenderer::SetPosition(int index, Vec3 position) {
    if (index >= 0 && index < positionCount())
        positions[static_cast<std::size_t>(index)] = position;
}

Vec3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? positions[static_cast<std::size_t>(index)]
                                                 : Vec3{};
}

// Does not check the index: callers must keep it below positionCount().
Vec2 LineRenderer::worldPoint(int index) const {
    Vec3 p = positions[static_cast<std::size_t>(index)];
    return useWorldSpace ? p.xy() : transform().TransformPoint(p).xy();
}

bool LineRenderer::worldBounds(Bounds2& out) const {
    if (positions.size() < 2 || !gameObject()) return false;
    out = Bounds2::at(worldPoint(0));
    for (int i = 1; i < positionCount(); ++i) out.include(worldPoint(i));
    // Half of the wider end is enough, as the width in between never exceeds it.
    const float pad = std::max(startWidth, endWidth) * 0.5f;
    out.min -= Vec2{pad, pad};
    out.max += Vec2{pad, pad};
    return true;
}

void LineRenderer::draw(RenderContext& ctx) {
    const int n = positionCount();
    if (n < 2) return;
    auto& verts = paintVertexScratch();
    auto& idx = paintIndexScratch();
    verts.clear();
    idx.clear();
    for (int i = 0; i + 1 < n; ++i) {
        const Vec2 a = worldPoint(i), b = worldPoint(i + 1);
        const Vec2 dir = (b - a).normalized();
        // Coinciding points give no direction to widen along, so nothing is added for them.
        if (dir == Vec2{}) continue;
        const Vec2 side{-dir.y, dir.x};
        // Progress goes by point index, not by distance: with 5 points, segment 1 runs from 0.25
        // to 0.5 however long it is.
        const float ta = static_cast<float>(i) / static_cast<float>(n - 1);
        const float tb = static_cast<float>(i + 1) / static_cast<float>(n - 1);
        const float wa = (startWidth + (endWidth - startWidth) * ta) * 0.5f;
        const float wb = (startWidth + (endWidth - startWidth) * tb) * 0.5f;
        const Color ca = math::lerp(startColor, endColor, ta);
        const Color cb = math::lerp(startColor, endColor, tb);
        // Skipped segments add no vertices, so the first index comes from the buffer's size and
        // not from i.
        const int base = static_cast<int>(verts.size());
        verts.push_back({ctx.view.toPixels(a + side * wa), ca, {0, 0}});
        verts.push_back({ctx.view.toPixels(b + side * wb), cb, {1, 0}});
        verts.push_back({ctx.view.toPixels(b - side * wb), cb, {1, 1}});
        verts.push_back({ctx.view.toPixels(a - side * wa), ca, {0, 1}});
        for (int k : {0, 1, 2, 0, 2, 3}) idx.push_back(base + k);
    }
    if (idx.empty()) return;
    ctx.painter.triangles(nullptr, verts.data(), static_cast<int>(verts.size()), idx.data(),
                          static_cast<int>(idx.size()), materialNamed(material));
}

}  // namespace md
