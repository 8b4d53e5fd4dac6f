#include "engine/pathfinding/GridPathfinder.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace md {
namespace {

// Lowest total first; among equal totals the entry nearer the goal (its path is further along,
// which keeps A* from flooding plateaus of equal cost), then the lower node index, so the same
// query always expands the same nodes in the same order.
struct Before {
    template <class E>
    bool operator()(const E& a, const E& b) const {
        return a.key != b.key ? a.key < b.key : a.node < b.node;
    }
};

std::uint32_t octile(int dx, int dy) {
    dx = dx < 0 ? -dx : dx;
    dy = dy < 0 ? -dy : dy;
    const auto lo = static_cast<std::uint32_t>(dx < dy ? dx : dy);
    const auto hi = static_cast<std::uint32_t>(dx < dy ? dy : dx);
    return GridPathfinder::kStraightCost * hi +
           (GridPathfinder::kDiagonalCost - GridPathfinder::kStraightCost) * lo;
}

// Node flags in the finder's padded copy of the grid.
constexpr std::uint8_t kOpen = 1;
constexpr std::uint8_t kGoal = 2;
// A straight run entering the node in this direction finds an opening beside it that the node
// behind could not reach diagonally (an obstacle just ended), so the run must branch here.
constexpr std::uint8_t kForcedEast = 4, kForcedWest = 8, kForcedNorth = 16, kForcedSouth = 32;

bool finite(Vec2 p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

}  // namespace

void GridPathfinder::setGraph(const GridGraph* graph) {
    graph_ = graph;
    syncedGraph_ = nullptr;
}

bool GridPathfinder::prepare() {
    info_ = {};
    cellPath_.clear();
    if (!graph_ || graph_->empty()) {
        info_.status = PathStatus::NoGrid;
        return false;
    }
    syncWithGraph();
    return true;
}

void GridPathfinder::syncWithGraph() {
    const int w = graph_->width(), d = graph_->depth();
    const std::size_t padded = static_cast<std::size_t>(w + 2) * (d + 2);
    GridCell lo{0, 0}, hi{w - 1, d - 1};
    if (cells_.size() != padded || stride_ != w + 2) {
        stride_ = w + 2;
        cells_.assign(padded, 0);
        nodes_.assign(padded, Node{0, -1, 0, 0, 0, 0});
        heap_.clear();
        heap_.reserve(padded);
        generation_ = 0;
    } else if (syncedGraph_ == graph_) {
        if (syncedVersion_ == graph_->version()) return;
        // A dug tile changes a few nodes: reread only those, not the whole grid.
        if (!graph_->changesSince(syncedVersion_, lo, hi)) {
            lo = {0, 0};
            hi = {w - 1, d - 1};
        }
    }
    syncedGraph_ = graph_;
    syncedVersion_ = graph_->version();
    if (lo.x > hi.x || lo.y > hi.y) return;

    const int S = stride_;
    std::uint8_t* c = cells_.data();
    for (int y = lo.y; y <= hi.y; ++y) {
        const int row = (y + 1) * S + 1;
        for (int x = lo.x; x <= hi.x; ++x) c[row + x] = graph_->isWalkable(y * w + x) ? kOpen : 0;
    }
    // A node's branch marks depend on its neighbours, so they are redone one node further out.
    auto open = [c](int n) { return (c[n] & kOpen) != 0; };
    auto forced = [&](int n, int step, int side) {
        return (open(n + side) && !open(n - step + side)) ||
               (open(n - side) && !open(n - step - side));
    };
    const int x0 = std::max(0, lo.x - 1), x1 = std::min(w - 1, hi.x + 1);
    const int y0 = std::max(0, lo.y - 1), y1 = std::min(d - 1, hi.y + 1);
    for (int y = y0; y <= y1; ++y) {
        const int row = (y + 1) * S + 1;
        for (int x = x0; x <= x1; ++x) {
            const int n = row + x;
            c[n] &= kOpen;
            if (!open(n)) continue;
            if (forced(n, 1, S)) c[n] |= kForcedEast;
            if (forced(n, -1, S)) c[n] |= kForcedWest;
            if (forced(n, S, 1)) c[n] |= kForcedNorth;
            if (forced(n, -S, 1)) c[n] |= kForcedSouth;
        }
    }
}

bool GridPathfinder::snapToWalkable(Vec2 point, GridCell from, int requiredRegion,
                                    GridCell& out) const {
    const GridGraph& g = *graph_;
    // Distances are measured to the point pulled onto the grid, which lies inside `from`.
    const Vec2 lo = g.origin();
    const Vec2 hi = lo + Vec2{g.nodeSize() * g.width(), g.nodeSize() * g.depth()};
    const Vec2 p{math::clamp(point.x, lo.x, hi.x), math::clamp(point.y, lo.y, hi.y)};

    float best = std::numeric_limits<float>::infinity();
    int bestIndex = -1;
    auto consider = [&](int x, int y) {
        const GridCell c{x, y};
        if (!g.inBounds(c)) return;
        const int index = g.indexOf(c);
        if (!g.isWalkable(index)) return;
        if (requiredRegion != 0 && g.regionOf(index) != requiredRegion) return;
        const float d = (g.cellToWorld(c) - p).sqrMagnitude();
        if (d < best || (d == best && index < bestIndex)) {
            best = d;
            bestIndex = index;
        }
    };
    for (int r = 0; r <= std::max(0, maxSnapRadius); ++r) {
        for (int dy = -r; dy <= r; ++dy) {
            if (dy == -r || dy == r) {
                for (int dx = -r; dx <= r; ++dx) consider(from.x + dx, from.y + dy);
            } else {
                consider(from.x - r, from.y + dy);
                consider(from.x + r, from.y + dy);
            }
        }
        // Every node of the next ring is at least r + 0.5 nodes from the point.
        const float nextRing = (static_cast<float>(r) + 0.5f) * g.nodeSize();
        if (bestIndex >= 0 && nextRing * nextRing > best) break;
    }
    if (bestIndex < 0) return false;
    out = g.cellOf(bestIndex);
    return true;
}

bool GridPathfinder::resolveEnds(Vec2 fromPoint, GridCell from, Vec2 toPoint, GridCell to) {
    const GridGraph& g = *graph_;
    info_.startCell = from;
    if (!g.isWalkable(from)) {
        if (!snapToWalkable(fromPoint, from, 0, info_.startCell)) {
            info_.status = PathStatus::NoStartNode;
            return false;
        }
        info_.startSnapped = true;
    }
    const int region = g.regionOf(g.indexOf(info_.startCell));
    info_.endCell = to;
    if (g.isWalkable(to)) {
        if (g.regionOf(g.indexOf(to)) != region) {
            info_.status = PathStatus::Unreachable;
            return false;
        }
    } else {
        if (!snapToWalkable(toPoint, to, region, info_.endCell)) {
            info_.status = PathStatus::Unreachable;
            return false;
        }
        info_.endSnapped = true;
    }
    startPadded_ = (info_.startCell.y + 1) * stride_ + info_.startCell.x + 1;
    goalPadded_ = (info_.endCell.y + 1) * stride_ + info_.endCell.x + 1;
    goalX_ = info_.endCell.x + 1;
    goalY_ = info_.endCell.y + 1;
    return true;
}

// Walks from `from` in a straight line (step = +-1 along x or +-stride along y) and returns the
// first node worth branching at: the goal, or a node beside which an opening appears right after
// an obstacle. -1 when the line runs into a wall first; the unwalkable border guarantees the
// walk stops.
int GridPathfinder::jumpStraight(int from, int step, std::uint8_t forcedFlag, int& steps) const {
    const std::uint8_t* c = cells_.data();
    const std::uint8_t stop = kOpen | kGoal | forcedFlag;
    int n = from;
    steps = 0;
    for (;;) {
        n += step;
        const std::uint8_t f = c[n] & stop;
        if (f == kOpen) {
            ++steps;
            continue;
        }
        if (f == 0) return -1;
        ++steps;
        return n;
    }
}

bool GridPathfinder::search() {
    if (++generation_ == 0) {
        // After four billion queries the counter wraps; stale marks must not look current.
        for (Node& n : nodes_) n.generation = 0;
        generation_ = 1;
    }
    const std::uint32_t gen = generation_;
    heap_.clear();

    const int S = stride_;
    nodes_[startPadded_] = {0, -1, gen, 0, 0, 0};
    {
        const std::uint32_t h = octile(startPadded_ % S - goalX_, startPadded_ / S - goalY_);
        heapPush({(std::uint64_t{h} << 32) | h, startPadded_});
    }

    std::uint8_t* cells = cells_.data();
    auto open = [cells](int n) { return (cells[n] & kOpen) != 0; };
    // Straight runs stop on the goal by its flag, set for this query only.
    cells[goalPadded_] |= kGoal;
    Node* nodes = nodes_.data();
    int expanded = 0;
    while (!heap_.empty()) {
        const int cur = heapPop().node;
        Node& cn = nodes[cur];
        // A node can sit in the open list more than once (each cheaper way in pushes it again);
        // only its first, cheapest pop counts.
        if (cn.closed) continue;
        cn.closed = 1;
        ++expanded;
        if (cur == goalPadded_) {
            cells[goalPadded_] &= static_cast<std::uint8_t>(~kGoal);
            info_.expandedNodes = expanded;
            return true;
        }
        const std::uint32_t g = cn.g;
        const int cx = cur % S - goalX_, cy = cur / S - goalY_;  // offset from the goal

        // Successors are reached by a diagonal run followed by a straight one (either may be
        // empty), and their cost is exactly their octile distance along it, so the estimate
        // stays consistent and no closed node ever needs reopening.
        auto relax = [&](int n, int dx, int dy, std::uint32_t cost, int x, int y) {
            Node& nd = nodes[n];
            const std::uint32_t ng = g + cost;
            if (nd.generation == gen && (nd.closed || ng >= nd.g)) return;
            nd = {ng, cur, gen, 0, static_cast<std::int8_t>(dx), static_cast<std::int8_t>(dy)};
            const std::uint32_t h = octile(x, y);
            heapPush({(std::uint64_t{ng + h} << 32) | h, n});
        };
        // Straight run from node `from` (offset fx, fy from the goal), `before` away from cur.
        auto straight = [&](int from, int fx, int fy, std::uint32_t before, int dx, int dy) {
            int steps = 0;
            const int j = dx > 0   ? jumpStraight(from, 1, kForcedEast, steps)
                          : dx < 0 ? jumpStraight(from, -1, kForcedWest, steps)
                          : dy > 0 ? jumpStraight(from, S, kForcedNorth, steps)
                                   : jumpStraight(from, -S, kForcedSouth, steps);
            if (j < 0) return;
            relax(j, dx, dy, before + kStraightCost * static_cast<std::uint32_t>(steps),
                  fx + dx * steps, fy + dy * steps);
        };
        // Diagonal run: every node on it sends out the two straight runs along the diagonal's
        // components, and whatever they find becomes a successor of cur directly. The diagonal
        // nodes themselves never enter the open list (only the goal can end a diagonal run).
        auto diagonal = [&](int dx, int dy) {
            const int step = dx + dy * S;
            int n = cur, x = cx, y = cy;
            std::uint32_t cost = 0;
            for (;;) {
                if (!open(n + dx) || !open(n + dy * S) || !open(n + step)) return;
                n += step;
                x += dx;
                y += dy;
                cost += kDiagonalCost;
                if (n == goalPadded_) {
                    relax(n, dx, dy, cost, x, y);
                    return;
                }
                straight(n, x, y, cost, dx, 0);
                straight(n, x, y, cost, 0, dy);
            }
        };

        const int dx = cn.dx, dy = cn.dy;
        if (dx == 0 && dy == 0) {
            straight(cur, cx, cy, 0, 1, 0);
            straight(cur, cx, cy, 0, -1, 0);
            straight(cur, cx, cy, 0, 0, 1);
            straight(cur, cx, cy, 0, 0, -1);
            diagonal(1, 1);
            diagonal(-1, 1);
            diagonal(1, -1);
            diagonal(-1, -1);
        } else if (dx != 0) {
            straight(cur, cx, cy, 0, dx, 0);
            // An opening above or below that the node behind could not reach diagonally.
            if (open(cur + S) && !open(cur - dx + S)) {
                straight(cur, cx, cy, 0, 0, 1);
                diagonal(dx, 1);
            }
            if (open(cur - S) && !open(cur - dx - S)) {
                straight(cur, cx, cy, 0, 0, -1);
                diagonal(dx, -1);
            }
        } else {
            straight(cur, cx, cy, 0, 0, dy);
            if (open(cur + 1) && !open(cur - dy * S + 1)) {
                straight(cur, cx, cy, 0, 1, 0);
                diagonal(1, dy);
            }
            if (open(cur - 1) && !open(cur - dy * S - 1)) {
                straight(cur, cx, cy, 0, -1, 0);
                diagonal(-1, dy);
            }
        }
    }
    cells[goalPadded_] &= static_cast<std::uint8_t>(~kGoal);
    info_.expandedNodes = expanded;
    return false;
}

void GridPathfinder::buildCellPath() {
    // Each jump point links to the node it was found from: straight back along the direction it
    // was entered in until level with that node's diagonal, then diagonally back to it.
    const int w = graph_->width(), S = stride_;
    cellPath_.clear();
    auto unpadded = [&](int n) { return (n / S - 1) * w + (n % S - 1); };
    int n = goalPadded_;
    while (nodes_[n].parent >= 0) {
        const Node& nd = nodes_[n];
        const int px = nd.parent % S, py = nd.parent / S;
        int x = n % S, y = n / S;
        while (std::abs(x - px) != std::abs(y - py)) {
            cellPath_.push_back(unpadded(y * S + x));
            x -= nd.dx;
            y -= nd.dy;
        }
        const int sx = px > x ? 1 : -1, sy = py > y ? 1 : -1;
        while (x != px) {
            cellPath_.push_back(unpadded(y * S + x));
            x += sx;
            y += sy;
        }
        n = nd.parent;
    }
    cellPath_.push_back(unpadded(n));
    std::reverse(cellPath_.begin(), cellPath_.end());
}

PathStatus GridPathfinder::findCellPath(GridCell start, GridCell end, std::vector<GridCell>& out) {
    out.clear();
    if (!prepare()) return info_.status;
    const GridGraph& g = *graph_;
    const auto clampCell = [&](GridCell c) {
        return GridCell{math::clamp(c.x, 0, g.width() - 1), math::clamp(c.y, 0, g.depth() - 1)};
    };
    start = clampCell(start);
    end = clampCell(end);
    if (!resolveEnds(g.cellToWorld(start), start, g.cellToWorld(end), end)) return info_.status;
    if (!search()) {
        info_.status = PathStatus::Unreachable;
        return info_.status;
    }
    buildCellPath();
    for (int index : cellPath_) out.push_back(g.cellOf(index));
    info_.status = PathStatus::Found;
    return info_.status;
}

PathStatus GridPathfinder::findPath(Vec2 from, Vec2 to, std::vector<Vec2>& out) {
    out.clear();
    if (!prepare()) return info_.status;
    if (!finite(from) || !finite(to)) {
        info_.status = PathStatus::InvalidPoint;
        return info_.status;
    }
    const GridGraph& g = *graph_;
    if (!resolveEnds(from, g.worldToCell(from), to, g.worldToCell(to))) return info_.status;
    if (!search()) {
        info_.status = PathStatus::Unreachable;
        return info_.status;
    }
    buildCellPath();
    buildWorldPath(from, to, out);
    info_.status = PathStatus::Found;
    return info_.status;
}

void GridPathfinder::buildWorldPath(Vec2 from, Vec2 to, std::vector<Vec2>& out) {
    const GridGraph& g = *graph_;
    const int n = static_cast<int>(cellPath_.size());
    const Vec2 first = info_.startSnapped ? g.cellToWorld(info_.startCell) : from;
    const Vec2 last = info_.endSnapped ? g.cellToWorld(info_.endCell) : to;
    auto centre = [&](int i) { return g.cellToWorld(g.cellOf(cellPath_[i])); };

    std::vector<Vec2>& pts = simplify ? scratch_ : out;
    pts.clear();
    auto add = [&](Vec2 p) {
        if (pts.empty() || pts.back() != p) pts.push_back(p);
    };
    add(first);
    if (!simplify) {
        for (int i = 1; i < n - 1; ++i) add(centre(i));
        add(last);
        return;
    }

    // Keep the start and end node centres: the segment from an off-centre point to a node
    // further along a diagonal run can clip a blocked neighbour, while from the centre it
    // cannot. Between them only the nodes where the direction turns matter.
    add(centre(0));
    for (int i = 1; i < n - 1; ++i) {
        const GridCell a = g.cellOf(cellPath_[i - 1]), b = g.cellOf(cellPath_[i]);
        const GridCell c = g.cellOf(cellPath_[i + 1]);
        if (b.x - a.x != c.x - b.x || b.y - a.y != c.y - b.y) add(centre(i));
    }
    if (n > 1) add(centre(n - 1));
    add(last);

    // Greedy line of sight: a point is kept only when the last kept one cannot see past it.
    // Every kept segment is either a checked sight line or a run of the original grid path.
    const int m = static_cast<int>(pts.size());
    out.clear();
    out.push_back(pts[0]);
    Vec2 anchor = pts[0];
    for (int i = 1; i < m - 1; ++i) {
        if (!g.isLineWalkable(anchor, pts[i + 1])) {
            out.push_back(pts[i]);
            anchor = pts[i];
        }
    }
    if (m > 1) out.push_back(pts[m - 1]);
}

void GridPathfinder::heapPush(HeapEntry e) {
    // push_back only allocates while the open list grows past anything seen before.
    heap_.push_back(e);
    HeapEntry* h = heap_.data();
    std::size_t i = heap_.size() - 1;
    while (i > 0) {
        const std::size_t parent = (i - 1) / 4;
        if (!Before{}(e, h[parent])) break;
        h[i] = h[parent];
        i = parent;
    }
    h[i] = e;
}

GridPathfinder::HeapEntry GridPathfinder::heapPop() {
    HeapEntry* h = heap_.data();
    const HeapEntry top = h[0];
    const HeapEntry last = heap_.back();
    heap_.pop_back();
    const std::size_t n = heap_.size();
    if (n == 0) return top;
    // Four children per entry: half the depth of a binary heap, and the smallest child is
    // picked without branches, which is where a binary heap spends its time on mispredictions.
    std::size_t i = 0;
    for (;;) {
        const std::size_t first = 4 * i + 1;
        if (first >= n) break;
        std::size_t best = first;
        const std::size_t end = first + 4 < n ? first + 4 : n;
        for (std::size_t c = first + 1; c < end; ++c) best = Before{}(h[c], h[best]) ? c : best;
        if (!Before{}(h[best], last)) break;
        h[i] = h[best];
        i = best;
    }
    h[i] = last;
    return top;
}

}  // namespace md
