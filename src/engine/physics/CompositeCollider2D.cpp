/*
 * Turns a list of boxes into convex shapes, joining those that share a whole edge. Each change to
 * the list is reported through shapeChanged(). buildShapes() converts the boxes to edge
 * coordinates, merges them along rows, merges that result along columns and emits one box for each
 * rectangle left.
 */
#include "engine/physics/CompositeCollider2D.h"

#include <algorithm>
#include <cmath>

namespace md {

MD_REGISTER_COMPONENT(CompositeCollider2D)

namespace {

// Edges this close count as equal, so rounding in centre plus half size does not keep neighbours
// apart.
constexpr float kSame = 1e-4f;

struct Rect {
    float x0, y0, x1, y1;
};

bool near(float a, float b) {
    return std::fabs(a - b) <= kSame;
}

// Joins rectangles that share a whole edge: first along rows, then along columns.
void mergeRuns(std::vector<Rect>& rects, std::vector<Rect>& merged, bool rows) {
    // For rows, lo and hi are the y range that a run shares and start is its x position; for
    // columns the axes swap.
    auto lo = [rows](const Rect& r) { return rows ? r.y0 : r.x0; };
    auto hi = [rows](const Rect& r) { return rows ? r.y1 : r.x1; };
    auto start = [rows](const Rect& r) { return rows ? r.x0 : r.y0; };
    // Sorting by band and then by start puts neighbours side by side, so comparing with the last
    // merged rectangle is enough.
    std::sort(rects.begin(), rects.end(), [&](const Rect& a, const Rect& b) {
        if (!near(lo(a), lo(b))) return lo(a) < lo(b);
        if (!near(hi(a), hi(b))) return hi(a) < hi(b);
        return start(a) < start(b);
    });
    merged.clear();
    for (const Rect& r : rects) {
        if (!merged.empty()) {
            Rect& m = merged.back();
            bool sameBand = near(lo(m), lo(r)) && near(hi(m), hi(r));
            // Unit boxes centred at (0, 0) and (1, 0) span x -0.5..0.5 and 0.5..1.5 with the same
            // y range, so they become one rectangle from -0.5 to 1.5.
            if (sameBand && rows && near(m.x1, r.x0)) {
                m.x1 = std::max(m.x1, r.x1);
                continue;
            }
            if (sameBand && !rows && near(m.y1, r.y0)) {
                m.y1 = std::max(m.y1, r.y1);
                continue;
            }
        }
        merged.push_back(r);
    }
    rects.swap(merged);
}

}  // namespace

void CompositeCollider2D::setBoxes(std::vector<CompositeBox> boxes) {
    boxes_ = std::move(boxes);
    shapeChanged();
}

void CompositeCollider2D::addBox(Vec2 center, Vec2 size) {
    boxes_.push_back({center, size});
    shapeChanged();
}

void CompositeCollider2D::clearBoxes() {
    boxes_.clear();
    shapeChanged();
}

void CompositeCollider2D::buildShapes(std::vector<ColliderShape>& out) const {
    // Scratch kept between builds: a shape rebuilt while it toggles (a HUD piece shown and
    // hidden) or while tiles are dug allocates nothing once warm.
    static std::vector<Rect> rects, merged;
    rects.clear();
    for (const CompositeBox& b : boxes_) {
        Vec2 c = b.center + offset();
        // The absolute value keeps x0 <= x1 and y0 <= y1 for a negative size, which the merge
        // relies on.
        Vec2 h{std::fabs(b.size.x) * 0.5f, std::fabs(b.size.y) * 0.5f};
        rects.push_back({c.x - h.x, c.y - h.y, c.x + h.x, c.y + h.y});
    }
    mergeRuns(rects, merged, true);
    // Works on the row results: a 2 by 2 block of tiles is two wide strips by now and becomes one
    // rectangle here.
    mergeRuns(rects, merged, false);
    for (const Rect& r : rects)
        out.push_back(ColliderShape::box({(r.x0 + r.x1) * 0.5f, (r.y0 + r.y1) * 0.5f},
                                         {r.x1 - r.x0, r.y1 - r.y0}));
}

}  // namespace md
