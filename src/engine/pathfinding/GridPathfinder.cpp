#include "engine/pathfinding/GridPathfinder.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace md {
namespace {

constexpr std::int32_t kClosed = -1;

bool entryBefore(std::uint32_t fa, std::uint32_t ha, std::int32_t na, std::uint32_t fb,
                 std::uint32_t hb, std::int32_t nb) {
    // Lowest total first; among equals the node nearer the goal (it finishes sooner), then the
    // lower index, so the same query always expands the same nodes in the same order.
    if (fa != fb) return fa < fb;
    if (ha != hb) return ha < hb;
    return na < nb;
}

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
    if (syncedGraph_ == graph_ && syncedVersion_ == graph_->version()) return;
    const int w = graph_->width(), d = graph_->depth();
    stride_ = w + 2;
    const std::size_t padded = static_cast<std::size_t>(stride_) * (d + 2);
    if (open_.size() != padded) {
        open_.assign(padded, 0);
        nodes_.assign(padded, Node{0, -1, 0, kClosed});
        heap_.assign(padded, HeapEntry{0, 0, 0});
        generation_ = 0;
    }
    for (int y = 0; y < d; ++y) {
        const int row = (y + 1) * stride_ + 1;
        for (int x = 0; x < w; ++x) open_[row + x] = graph_->isWalkable(y * w + x) ? 1 : 0;
    }
    syncedGraph_ = graph_;
    syncedVersion_ = graph_->version();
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

std::uint32_t GridPathfinder::heuristic(int padded) const {
    // Octile distance: diagonal steps for the shorter axis, straight ones for the rest.
    const int dx = std::abs(padded % stride_ - goalX_);
    const int dy = std::abs(padded / stride_ - goalY_);
    const auto lo = static_cast<std::uint32_t>(std::min(dx, dy));
    const auto hi = static_cast<std::uint32_t>(std::max(dx, dy));
    return kStraightCost * hi + (kDiagonalCost - kStraightCost) * lo;
}

bool GridPathfinder::search() {
    if (++generation_ == 0) {
        // After four billion queries the counter wraps; stale marks must not look current.
        for (Node& n : nodes_) n.generation = 0;
        generation_ = 1;
    }
    const std::uint32_t gen = generation_;
    heapSize_ = 0;

    {
        Node& s = nodes_[startPadded_];
        s = {0, -1, gen, kClosed};
        heapPush({heuristic(startPadded_), heuristic(startPadded_), startPadded_});
    }

    const int S = stride_;
    const std::uint8_t* open = open_.data();
    int expanded = 0;
    while (heapSize_ > 0) {
        const HeapEntry top = heapPop();
        const int cur = top.node;
        Node& cn = nodes_[cur];
        cn.heapIndex = kClosed;
        ++expanded;
        if (cur == goalPadded_) {
            info_.expandedNodes = expanded;
            return true;
        }
        const std::uint32_t g = cn.g;

        auto relax = [&](int n, std::uint32_t cost) {
            Node& nd = nodes_[n];
            const std::uint32_t ng = g + cost;
            if (nd.generation != gen) {
                nd = {ng, cur, gen, kClosed};
                const std::uint32_t h = heuristic(n);
                heapPush({ng + h, h, n});
            } else if (nd.heapIndex != kClosed && ng < nd.g) {
                nd.g = ng;
                nd.parent = cur;
                HeapEntry& e = heap_[nd.heapIndex];
                e.f = ng + e.h;
                heapSiftUp(nd.heapIndex);
            }
            // A closed node already has its best cost: the octile estimate never overstates
            // and never drops by more than a step costs, so nothing needs reopening.
        };

        const bool east = open[cur + 1] != 0, west = open[cur - 1] != 0;
        const bool north = open[cur + S] != 0, south = open[cur - S] != 0;
        if (east) relax(cur + 1, kStraightCost);
        if (west) relax(cur - 1, kStraightCost);
        if (north) relax(cur + S, kStraightCost);
        if (south) relax(cur - S, kStraightCost);
        // A diagonal needs both side nodes open, so no move slips between two corners.
        if (north && east && open[cur + S + 1]) relax(cur + S + 1, kDiagonalCost);
        if (north && west && open[cur + S - 1]) relax(cur + S - 1, kDiagonalCost);
        if (south && east && open[cur - S + 1]) relax(cur - S + 1, kDiagonalCost);
        if (south && west && open[cur - S - 1]) relax(cur - S - 1, kDiagonalCost);
    }
    info_.expandedNodes = expanded;
    return false;
}

void GridPathfinder::buildCellPath() {
    const int w = graph_->width();
    cellPath_.clear();
    for (int n = goalPadded_; n >= 0; n = nodes_[n].parent) {
        cellPath_.push_back((n / stride_ - 1) * w + (n % stride_ - 1));
    }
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
    const int i = heapSize_++;
    heap_[i] = e;
    nodes_[e.node].heapIndex = i;
    heapSiftUp(i);
}

GridPathfinder::HeapEntry GridPathfinder::heapPop() {
    const HeapEntry top = heap_[0];
    --heapSize_;
    if (heapSize_ > 0) {
        heap_[0] = heap_[heapSize_];
        nodes_[heap_[0].node].heapIndex = 0;
        heapSiftDown(0);
    }
    return top;
}

void GridPathfinder::heapSiftUp(int i) {
    const HeapEntry e = heap_[i];
    while (i > 0) {
        const int parent = (i - 1) / 2;
        const HeapEntry& p = heap_[parent];
        if (!entryBefore(e.f, e.h, e.node, p.f, p.h, p.node)) break;
        heap_[i] = p;
        nodes_[p.node].heapIndex = i;
        i = parent;
    }
    heap_[i] = e;
    nodes_[e.node].heapIndex = i;
}

void GridPathfinder::heapSiftDown(int i) {
    const HeapEntry e = heap_[i];
    for (;;) {
        int child = 2 * i + 1;
        if (child >= heapSize_) break;
        if (child + 1 < heapSize_) {
            const HeapEntry& l = heap_[child];
            const HeapEntry& r = heap_[child + 1];
            if (entryBefore(r.f, r.h, r.node, l.f, l.h, l.node)) ++child;
        }
        const HeapEntry& c = heap_[child];
        if (!entryBefore(c.f, c.h, c.node, e.f, e.h, e.node)) break;
        heap_[i] = c;
        nodes_[c.node].heapIndex = i;
        i = child;
    }
    heap_[i] = e;
    nodes_[e.node].heapIndex = i;
}

}  // namespace md
