/*
 * Sorts a path grid into open floor, dirt and rock, then runs a Dijkstra search from one point to
 * price the way to the nodes it can reach. The cells must be filled by build or refresh first;
 * flood then fills the cost and parent tables, which costTo and pathTo only read. Their answers
 * date from the last flood, so a changed cell counts once flood runs again.
 */
#include "app/BotMap.h"

#include <algorithm>
#include <cmath>
#include <queue>

namespace md {

// Keeps a pointer to the grid, which must outlive the map's use of it. A full build also forgets
// the nodes markRock set and the last flood, so costTo gives kUnreached until the next one.
void BotMap::build(const GridGraph& grid, const RockTest& isRock) {
    grid_ = &grid;
    width_ = grid.width();
    depth_ = grid.depth();
    version_ = grid.version();
    cells_.assign(static_cast<std::size_t>(grid.nodeCount()), Cell::Rock);
    for (int y = 0; y < depth_; ++y)
        for (int x = 0; x < width_; ++x) {
            const GridCell c{x, y};
            cells_[index(c)] = grid.isWalkable(c)                             ? Cell::Open
                               : isRock(grid.cellToWorld(c), grid.nodeSize()) ? Cell::Rock
                                                                              : Cell::Dirt;
        }
    cost_.assign(cells_.size(), kUnreached);
    parent_.assign(cells_.size(), -1);
    floodStart_ = -1;
}

void BotMap::refresh(const GridGraph& grid, const RockTest& isRock) {
    if (grid_ != &grid || grid.width() != width_ || grid.depth() != depth_) {
        build(grid, isRock);
        return;
    }
    if (grid.version() == version_) return;
    GridCell min, max;
    if (!grid.changesSince(version_, min, max)) {
        build(grid, isRock);
        return;
    }
    for (int y = min.y; y <= max.y; ++y)
        for (int x = min.x; x <= max.x; ++x) {
            const GridCell c{x, y};
            if (!grid.inBounds(c)) continue;
            Cell& cell = cells_[index(c)];
            if (grid.isWalkable(c))
                cell = Cell::Open;
            else if (cell == Cell::Open)  // something solid arrived: rock unless it breaks
                cell = isRock(grid.cellToWorld(c), grid.nodeSize()) ? Cell::Rock : Cell::Dirt;
        }
    version_ = grid.version();
}

BotMap::Cell BotMap::cell(GridCell c) const {
    // Outside counts as rock, so flood can probe past the edges. Unchecked, {-1, 1} on a map 10
    // wide would give index 9, the far end of the row before.
    if (c.x < 0 || c.y < 0 || c.x >= width_ || c.y >= depth_) return Cell::Rock;
    return cells_[index(c)];
}

void BotMap::markRock(Vec2 p) {
    if (!grid_) return;
    const GridCell c = grid_->worldToCell(p);
    // The node the last flood started from is left as it is, so the bot cannot wall off its own
    // starting place.
    if (grid_->inBounds(c) && index(c) != floodStart_) cells_[index(c)] = Cell::Rock;
}

BotMap::Cell BotMap::cellAt(Vec2 p) const {
    return grid_ ? cell(grid_->worldToCell(p)) : Cell::Rock;
}

std::uint32_t BotMap::stepCost(int i, bool diagonal) const {
    const std::uint32_t base = cells_[i] == Cell::Dirt ? kDirtCost : kOpenCost;
    // The node stepped onto sets the price. Multiplying before dividing keeps the fraction: a
    // diagonal onto open floor costs 10 * 14 / 10 = 14, onto dirt 80 * 14 / 10 = 112.
    return diagonal ? base * 14 / 10 : base;
}

void BotMap::flood(Vec2 from) {
    std::fill(cost_.begin(), cost_.end(), kUnreached);
    std::fill(parent_.begin(), parent_.end(), -1);
    floodStart_ = -1;
    if (!grid_ || cells_.empty()) return;
    const GridCell start = grid_->worldToCell(from);
    floodStart_ = index(start);
    using Entry = std::pair<std::uint32_t, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    cost_[floodStart_] = 0;
    open.push({0, floodStart_});
    // A body standing where the grid sees something solid (on a ledge's edge, half in a wall)
    // still walks off it: the passable nodes close by start the search too, at their distance.
    if (cells_[floodStart_] == Cell::Rock)
        for (int dy = -kSnapNodes; dy <= kSnapNodes; ++dy)
            for (int dx = -kSnapNodes; dx <= kSnapNodes; ++dx) {
                const GridCell n{start.x + dx, start.y + dy};
                if (cell(n) == Cell::Rock) continue;
                const int ni = index(n);
                // One node off diagonally costs 14, as a diagonal step does; dirt is not charged
                // extra here.
                const auto g = static_cast<std::uint32_t>(std::sqrt(float(dx * dx + dy * dy)) *
                                                          float(kOpenCost));
                if (g < cost_[ni]) {
                    cost_[ni] = g;
                    parent_[ni] = floodStart_;
                    open.push({g, ni});
                }
            }
    static constexpr int kSteps[8][2] = {{1, 0}, {-1, 0}, {0, 1},  {0, -1},
                                         {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    while (!open.empty()) {
        const auto [g, i] = open.top();
        open.pop();
        // A node is pushed again whenever a cheaper way turns up, so an older entry no longer
        // matches cost_ and is dropped.
        if (g != cost_[i]) continue;
        const GridCell c{i % width_, i / width_};
        for (const auto& s : kSteps) {
            const GridCell n{c.x + s[0], c.y + s[1]};
            if (cell(n) == Cell::Rock) continue;
            const bool diagonal = s[0] != 0 && s[1] != 0;
            // No corner cutting: both sides of a diagonal step must be passable.
            if (diagonal &&
                (cell({c.x + s[0], c.y}) == Cell::Rock || cell({c.x, c.y + s[1]}) == Cell::Rock))
                continue;
            const int ni = index(n);
            const std::uint32_t ng = g + stepCost(ni, diagonal);
            if (ng < cost_[ni]) {
                cost_[ni] = ng;
                parent_[ni] = i;
                open.push({ng, ni});
            }
        }
    }
}

std::uint32_t BotMap::costTo(Vec2 p) const {
    if (!grid_ || cost_.empty()) return kUnreached;
    const GridCell c = grid_->worldToCell(p);
    return grid_->inBounds(c) ? cost_[index(c)] : kUnreached;
}

bool BotMap::pathTo(Vec2 to, std::vector<GridCell>& out) const {
    out.clear();
    if (costTo(to) == kUnreached) return false;
    // Follows parents back from the goal. After a start on rock the first hop can span up to
    // kSnapNodes nodes on each axis.
    for (int i = index(grid_->worldToCell(to)); i >= 0; i = parent_[i]) {
        out.push_back({i % width_, i / width_});
        if (i == floodStart_) break;
    }
    std::reverse(out.begin(), out.end());
    return true;
}

}  // namespace md
