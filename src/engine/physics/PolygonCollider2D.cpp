/*
 * Turns an outline of points into convex pieces for the physics shapes. The points are cleaned and
 * wound counter-clockwise first, since the later cross-product tests read a positive result as a
 * left turn. A convex outline then becomes one polygon or a fan, and any other outline is cut into
 * triangles.
 */
#include "engine/physics/PolygonCollider2D.h"

#include <cmath>

namespace md {

MD_REGISTER_COMPONENT(PolygonCollider2D)

namespace {

float cross(Vec2 a, Vec2 b, Vec2 c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Points on an edge count as inside, so an outline point touching a candidate ear also blocks it.
// Expects a counter-clockwise triangle.
bool insideTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
}

ColliderShape polygon(const Vec2* pts, int n) {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Polygon;
    s.count = n;
    for (int i = 0; i < n; ++i) s.points[i] = pts[i];
    return s;
}

}  // namespace

void PolygonCollider2D::setPoints(std::vector<Vec2> points) {
    points_ = std::move(points);
    shapeChanged();
}

void PolygonCollider2D::buildShapes(std::vector<ColliderShape>& out) const {
    std::vector<Vec2> p;
    p.reserve(points_.size());
    // Drops a point within about 1e-6 of the last one kept, as near-zero edges would spoil the
    // turn tests.
    for (Vec2 v : points_) {
        Vec2 q = v + offset();
        if (p.empty() || (q - p.back()).sqrMagnitude() > 1e-12f) p.push_back(q);
    }
    while (p.size() > 1 && (p.front() - p.back()).sqrMagnitude() <= 1e-12f) p.pop_back();
    // Fewer than three distinct points add no shape.
    if (p.size() < 3) return;
    float area = 0;
    // Shoelace sum, twice the signed area: (0,0), (0,1), (1,0) gives -1, so that clockwise outline
    // is reversed.
    for (std::size_t i = 0; i < p.size(); ++i) {
        Vec2 a = p[i], b = p[(i + 1) % p.size()];
        area += a.x * b.y - a.y * b.x;
    }
    if (area < 0) std::reverse(p.begin(), p.end());
    const std::size_t n = p.size();
    bool convex = true;
    // The small negative tolerance lets nearly straight corners pass as convex.
    for (std::size_t i = 0; i < n && convex; ++i)
        convex = cross(p[i], p[(i + 1) % n], p[(i + 2) % n]) >= -1e-7f;
    if (convex) {
        // Wider outlines are cut into fans of at most eight points sharing the first point.
        if (n <= 8) {
            out.push_back(polygon(p.data(), static_cast<int>(n)));
            return;
        }
        // Steps by six so neighbouring pieces share an edge: nine points give 0,1..7 and then
        // 0,7,8.
        for (std::size_t start = 1; start + 1 < n; start += 6) {
            Vec2 piece[8];
            int m = 0;
            piece[m++] = p[0];
            for (std::size_t i = start; i < n && m < 8; ++i) piece[m++] = p[i];
            out.push_back(polygon(piece, m));
        }
        return;
    }
    // Ear clipping: each ear is a triangle with no other point inside it.
    std::vector<Vec2> ring = p;
    std::size_t guard = 0;
    while (ring.size() > 3 && guard++ < n * n) {
        bool clipped = false;
        for (std::size_t i = 0; i < ring.size(); ++i) {
            std::size_t a = (i + ring.size() - 1) % ring.size(), c = (i + 1) % ring.size();
            if (cross(ring[a], ring[i], ring[c]) <= 0) continue;
            bool empty = true;
            for (std::size_t j = 0; j < ring.size() && empty; ++j)
                if (j != a && j != i && j != c &&
                    insideTriangle(ring[j], ring[a], ring[i], ring[c]))
                    empty = false;
            if (!empty) continue;
            Vec2 tri[3] = {ring[a], ring[i], ring[c]};
            out.push_back(polygon(tri, 3));
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            break;
        }
        if (!clipped) break;  // self-intersecting outline: keep what was cut so far
    }
    // The last three points form a piece only if they still enclose positive area.
    if (ring.size() == 3 && cross(ring[0], ring[1], ring[2]) > 0)
        out.push_back(polygon(ring.data(), 3));
}

}  // namespace md
