/*
 * Keeps a walkable flag per node and answers which cell a point is in, whether a straight line is
 * clear and which nodes are connected. Edits flip flags, then pass through nodeOpened or
 * nodeClosed to keep the region labels usable, and through markChanged to advance the version and
 * log the changed rectangle. Opening a node merges labels at once, while closing one marks them
 * dirty until the next regionOf call relabels the grid. That makes regionOf write to the label
 * arrays although it is const, so calls to it must not overlap on two threads.
 */
#include "engine/pathfinding/GridGraph.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Log.h"

namespace md {
namespace {

// Cell coordinate along one axis, clamped before the float becomes an int so that a point far
// off the grid cannot overflow the conversion.
int clampedCell(float units, int count) {
    if (!(units >= 0.0f)) return 0;  // also catches NaN
    // Compared as floats, so infinity and huge values never reach the cast. With 10 cells, 10.0
    // gives cell 9.
    if (units >= static_cast<float>(count)) return count - 1;
    return std::min(static_cast<int>(units), count - 1);
}

}  // namespace

GridGraph::GridGraph(int width, int depth, float nodeSize, Vec2 center) {
    setDimensions(width, depth, nodeSize, center);
}

bool GridGraph::setDimensions(int width, int depth, float nodeSize, Vec2 center) {
    // Both limits apply: 4096 x 256 is exactly kMaxNodes and passes, while 4096 x 4096 has valid
    // sides but too many nodes.
    const bool sidesOk = width >= 1 && depth >= 1 && width <= kMaxSide && depth <= kMaxSide &&
                         static_cast<long long>(width) * depth <= kMaxNodes;
    const bool sizeOk = std::isfinite(nodeSize) && nodeSize > 0.0f;
    const bool centerOk = std::isfinite(center.x) && std::isfinite(center.y);
    if (!sidesOk || !sizeOk || !centerOk) {
        Log::error("GridGraph: rejected grid " + std::to_string(width) + "x" +
                   std::to_string(depth) + " with node size " + std::to_string(nodeSize) +
                   " (sides 1.." + std::to_string(kMaxSide) + ", at most " +
                   std::to_string(kMaxNodes) + " nodes, finite positive node size and centre)");
        return false;
    }
    width_ = width;
    depth_ = depth;
    nodeSize_ = nodeSize;
    center_ = center;
    // Half the extent back from the centre: width 4, node size 2 and centre x 10 put the left edge
    // at 6 and the first node's centre at 7.
    origin_ = {center.x - 0.5f * nodeSize * static_cast<float>(width),
               center.y - 0.5f * nodeSize * static_cast<float>(depth)};
    walkable_.assign(static_cast<std::size_t>(width) * depth, 1);
    regions_.assign(walkable_.size(), 0);
    // Labels never outnumber the nodes between two relabellings: a node opens once before it
    // must close again, and closing forces a relabel.
    labelParent_.assign(walkable_.size() + 1, 0);
    // Logged rectangles from before this point use the old cell coordinates, so changesSince
    // refuses any version below sizeVersion_.
    sizeVersion_ = ++version_;
    regionsDirty_ = true;
    return true;
}

void GridGraph::markChanged(GridCell min, GridCell max) {
    ++version_;
    // The log is a ring: version 65 lands in slot 1 and overwrites version 1.
    changes_[version_ % kChangeLog] = {version_, min, max};
}

bool GridGraph::changesSince(std::uint32_t version, GridCell& min, GridCell& max) const {
    // An inverted rectangle that any real change replaces through min and max. Left as it is, it
    // tells the caller that nothing changed.
    min = {width_, depth_};
    max = {-1, -1};
    if (version < sizeVersion_ || version > version_) return false;
    // At version 100, a caller at 36 needs entries 37 to 100, which are exactly the 64 kept; one
    // at 35 is refused.
    if (version_ - version > static_cast<std::uint32_t>(kChangeLog)) return false;
    // The second condition ends the loop if v wraps to 0 after the largest 32-bit value.
    for (std::uint32_t v = version + 1; v <= version_ && v > version; ++v) {
        const Change& c = changes_[v % kChangeLog];
        min = {std::min(min.x, c.min.x), std::min(min.y, c.min.y)};
        max = {std::max(max.x, c.max.x), std::max(max.y, c.max.y)};
    }
    return true;
}

void GridGraph::nodeClosed() {
    // Joined labels cannot be split again, so a closed node calls for a full relabel.
    regionsDirty_ = true;
}

void GridGraph::nodeOpened(int index) {
    // The pending relabel reads walkable_ and will pick this node up.
    if (regionsDirty_) return;
    const int x = index % width_;
    std::int32_t label = 0;
    auto join = [&](int j) {
        if (walkable_[j] == 0) return;
        const std::int32_t r = findRoot(regions_[j]);
        // Takes the first open neighbour's root, then merges the others into it: neighbours in
        // regions 2 and 5 leave both, and this node, in region 2.
        label = label == 0 ? r : unite(label, r);
    };
    // The x tests keep a border node from joining across rows, as index - 1 at x = 0 is the last
    // node of the row below.
    if (x > 0) join(index - 1);
    if (x < width_ - 1) join(index + 1);
    if (index >= width_) join(index - width_);
    if (index + width_ < nodeCount()) join(index + width_);
    if (label == 0) {
        label = nextLabel_++;
        labelParent_[label] = label;
    }
    regions_[index] = label;
}

void GridGraph::setWalkable(GridCell c, bool walkable) {
    if (!inBounds(c)) return;
    const int index = indexOf(c);
    std::uint8_t& w = walkable_[index];
    // Without this, setting a node to the value it already has would advance the version and make
    // path users re-plan.
    if ((w != 0) == walkable) return;
    w = walkable ? 1 : 0;
    if (walkable) {
        nodeOpened(index);
    } else {
        nodeClosed();
    }
    markChanged(c, c);
}

bool GridGraph::contains(Vec2 p) const {
    if (empty()) return false;
    const float ux = (p.x - origin_.x) / nodeSize_;
    const float uy = (p.y - origin_.y) / nodeSize_;
    // The right and upper edges are outside, although worldToCell still maps a point there to the
    // last cell.
    return ux >= 0.0f && uy >= 0.0f && ux < static_cast<float>(width_) &&
           uy < static_cast<float>(depth_);
}

GridCell GridGraph::worldToCell(Vec2 p) const {
    if (empty()) return {};
    return {clampedCell((p.x - origin_.x) / nodeSize_, width_),
            clampedCell((p.y - origin_.y) / nodeSize_, depth_)};
}

Vec2 GridGraph::cellToWorld(GridCell c) const {
    return {origin_.x + (static_cast<float>(c.x) + 0.5f) * nodeSize_,
            origin_.y + (static_cast<float>(c.y) + 0.5f) * nodeSize_};
}

void GridGraph::scan(const BlockedTest& isBlocked) {
    if (empty()) return;
    updateCells({0, 0}, {width_ - 1, depth_ - 1}, isBlocked);
}

int GridGraph::updateRegion(Vec2 cornerA, Vec2 cornerB, const BlockedTest& isBlocked) {
    if (empty()) return 0;
    const Vec2 lo{std::min(cornerA.x, cornerB.x), std::min(cornerA.y, cornerB.y)};
    const Vec2 hi{std::max(cornerA.x, cornerB.x), std::max(cornerA.y, cornerB.y)};
    const Vec2 gridHi = origin_ + Vec2{nodeSize_ * width_, nodeSize_ * depth_};
    // A rectangle wholly off the grid (or not finite) would otherwise clamp onto the border.
    if (!(hi.x >= origin_.x && hi.y >= origin_.y && lo.x <= gridHi.x && lo.y <= gridHi.y)) {
        return 0;
    }
    // Both end cells are included: with node size 1 and origin 0, x from 1.2 to 2.8 asks about
    // cells 1 and 2. Parts beyond the border are clamped to it.
    return updateCells(worldToCell(lo), worldToCell(hi), isBlocked);
}

int GridGraph::updateCells(GridCell min, GridCell max, const BlockedTest& isBlocked) {
    if (empty() || !isBlocked) return 0;
    // Accepts the corners in any order. A rectangle wholly outside gives x0 > x1 or y0 > y1, and
    // the loops do nothing.
    const int x0 = std::max(0, std::min(min.x, max.x));
    const int y0 = std::max(0, std::min(min.y, max.y));
    const int x1 = std::min(width_ - 1, std::max(min.x, max.x));
    const int y1 = std::min(depth_ - 1, std::max(min.y, max.y));
    int changed = 0;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const std::uint8_t walkable = isBlocked(cellToWorld({x, y}), nodeSize_) ? 0 : 1;
            const int index = indexOf({x, y});
            std::uint8_t& w = walkable_[index];
            if (w != walkable) {
                w = walkable;
                ++changed;
                // Once a node has closed in this pass the labels are dirty, and later nodeOpened
                // calls return at once.
                if (walkable) {
                    nodeOpened(index);
                } else {
                    nodeClosed();
                }
            }
        }
    }
    // The batch costs one version and one log entry, so digging many tiles together uses little of
    // the log. The rectangle covers all cells asked about, not just those that changed.
    if (changed > 0) markChanged({x0, y0}, {x1, y1});
    return changed;
}

bool GridGraph::isLineWalkable(Vec2 a, Vec2 b) const {
    if (!contains(a) || !contains(b)) return false;
    // Grid traversal in node units: step into whichever neighbour the segment enters first.
    const float ax = (a.x - origin_.x) / nodeSize_, ay = (a.y - origin_.y) / nodeSize_;
    const float bx = (b.x - origin_.x) / nodeSize_, by = (b.y - origin_.y) / nodeSize_;
    int cx = clampedCell(ax, width_), cy = clampedCell(ay, depth_);
    const int ex = clampedCell(bx, width_), ey = clampedCell(by, depth_);
    // The loop tests a cell on entering it, so the first one needs its own test.
    if (!isWalkable({cx, cy})) return false;

    const float dx = bx - ax, dy = by - ay;
    const int sx = dx > 0 ? 1 : -1, sy = dy > 0 ? 1 : -1;
    constexpr float kInf = std::numeric_limits<float>::infinity();
    // Distances are fractions of the segment: with dx = 4, crossing one cell takes 0.25. An axis
    // without movement gets infinity and is never stepped alone.
    const float tDeltaX = dx != 0 ? std::fabs(1.0f / dx) : kInf;
    const float tDeltaY = dy != 0 ? std::fabs(1.0f / dy) : kInf;
    // Fraction at which the first vertical grid line is met: from ax = 1.25 going right with dx =
    // 4, that is 0.75 * 0.25 = 0.1875.
    float tMaxX = dx != 0 ? (sx > 0 ? (cx + 1 - ax) : (ax - cx)) * tDeltaX : kInf;
    float tMaxY = dy != 0 ? (sy > 0 ? (cy + 1 - ay) : (ay - cy)) * tDeltaY : kInf;

    // Each step moves one cell closer in x or y (or both at a corner), so the walk ends after at
    // most this many steps even when rounding lands it beside the end cell.
    int steps = std::abs(ex - cx) + std::abs(ey - cy);
    while (steps > 0 && !(cx == ex && cy == ey)) {
        if (tMaxX < tMaxY) {
            cx += sx;
            tMaxX += tDeltaX;
            --steps;
        } else if (tMaxY < tMaxX) {
            cy += sy;
            tMaxY += tDeltaY;
            --steps;
        } else {
            // Exactly through a corner: both side nodes must be open.
            if (!isWalkable({cx + sx, cy}) || !isWalkable({cx, cy + sy})) return false;
            cx += sx;
            cy += sy;
            tMaxX += tDeltaX;
            tMaxY += tDeltaY;
            // A corner move counts as one step in each axis. This can take steps below zero, hence
            // the > 0 test in the loop.
            steps -= 2;
        }
        if (!isWalkable({cx, cy})) return false;
    }
    // If rounding ended the walk beside the end cell, that cell was not tested, so the answer is
    // false.
    return cx == ex && cy == ey;
}

int GridGraph::regionOf(int index) const {
    // Answered before the dirty check, so asking about a blocked node does not set off a relabel.
    if (index < 0 || index >= nodeCount() || walkable_[index] == 0) return 0;
    if (regionsDirty_) labelRegions();
    return findRoot(regions_[index]);
}

std::int32_t GridGraph::findRoot(std::int32_t label) const {
    std::int32_t root = label;
    while (labelParent_[root] != root) root = labelParent_[root];
    // Points each label on the way straight at the root, keeping later lookups short: with 5 -> 3
    // -> 1, label 5 then leads directly to 1.
    while (labelParent_[label] != root) {
        const std::int32_t next = labelParent_[label];
        labelParent_[label] = root;
        label = next;
    }
    return root;
}

std::int32_t GridGraph::unite(std::int32_t a, std::int32_t b) const {
    a = findRoot(a);
    b = findRoot(b);
    // The lower label stays the root, so labels do not depend on the order of merges.
    if (a == b) return a;
    if (b < a) std::swap(a, b);
    labelParent_[b] = a;
    return a;
}

void GridGraph::labelRegions() const {
    // Two passes: label each row from its left and lower neighbours, joining labels that meet,
    // then point every node at its label's root.
    nextLabel_ = 1;
    const int n = nodeCount();
    for (int y = 0, i = 0; y < depth_; ++y) {
        for (int x = 0; x < width_; ++x, ++i) {
            if (walkable_[i] == 0) {
                regions_[i] = 0;
                continue;
            }
            const std::int32_t left = x > 0 ? regions_[i - 1] : 0;
            const std::int32_t down = y > 0 ? regions_[i - width_] : 0;
            // A node below and to the left may carry different labels that turn out to be one
            // region. If row 0 is labelled 1, blocked, 2 and row 1 is open, the last node of row 1
            // sees 1 and 2 and joins them under 1.
            if (left != 0 && down != 0) {
                regions_[i] = left == down ? left : unite(left, down);
            } else if (left != 0 || down != 0) {
                regions_[i] = left != 0 ? left : down;
            } else {
                // Setting the parent here overwrites what an earlier relabel left in this slot, so
                // labelParent_ needs no clearing.
                const std::int32_t label = nextLabel_++;
                labelParent_[label] = label;
                regions_[i] = label;
            }
        }
    }
    for (int i = 0; i < n; ++i) {
        if (regions_[i] != 0) regions_[i] = findRoot(regions_[i]);
    }
    // From here nodeOpened can merge labels directly until a node closes or the grid is resized.
    regionsDirty_ = false;
}

}  // namespace md
