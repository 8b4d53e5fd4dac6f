#pragma once
// A regular grid of square nodes laid over the world's x-y plane, each walkable or not. The grid
// is centred on a world point: node (0, 0) is the lower-left one, x grows to the right (width)
// and y upwards (depth). Walkability comes from a blocked-test callback, so the physics layer can
// overlap its solid colliders and tests can pass a plain function.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Math.h"

namespace md {

struct GridCell {
    int x = 0, y = 0;
    bool operator==(const GridCell&) const = default;
};

class GridGraph {
  public:
    // True when a node whose centre and side length are given overlaps something solid.
    using BlockedTest = std::function<bool(Vec2 centre, float nodeSize)>;

    // Limits that keep every index and every path cost inside 32 bits.
    static constexpr int kMaxSide = 4096;
    static constexpr int kMaxNodes = 1 << 20;

    GridGraph() = default;
    // An invalid size leaves an empty grid and logs why.
    GridGraph(int width, int depth, float nodeSize, Vec2 center);

    // Rebuilds the grid with every node walkable. Returns false and keeps the old grid when a
    // side is not in 1..kMaxSide, the node count exceeds kMaxNodes, or the node size or centre
    // is not a finite positive size / finite point.
    bool setDimensions(int width, int depth, float nodeSize, Vec2 center);

    int width() const { return width_; }
    int depth() const { return depth_; }
    int nodeCount() const { return width_ * depth_; }
    float nodeSize() const { return nodeSize_; }
    Vec2 center() const { return center_; }
    // World position of the grid's lower-left corner.
    Vec2 origin() const { return origin_; }
    bool empty() const { return nodeCount() == 0; }

    bool inBounds(GridCell c) const { return c.x >= 0 && c.y >= 0 && c.x < width_ && c.y < depth_; }
    int indexOf(GridCell c) const { return c.y * width_ + c.x; }
    GridCell cellOf(int index) const { return {index % width_, index / width_}; }

    // Cells outside the grid are never walkable.
    bool isWalkable(GridCell c) const { return inBounds(c) && walkable_[indexOf(c)] != 0; }
    bool isWalkable(int index) const { return walkable_[index] != 0; }
    void setWalkable(GridCell c, bool walkable);

    // True when the point lies on the grid (lower and left edges included).
    bool contains(Vec2 p) const;
    // The node under p, or the nearest node on the grid when p lies outside it. A point that is
    // not finite maps to node (0, 0); callers that take outside input check for that first.
    GridCell worldToCell(Vec2 p) const;
    // World position of the node's centre.
    Vec2 cellToWorld(GridCell c) const;

    // Asks the callback about every node and rebuilds walkability from the answers.
    void scan(const BlockedTest& isBlocked);
    // Asks again about the nodes that overlap the world rectangle between the two corners (in
    // any order) and nowhere else, so a dug tile costs a handful of callback calls. Returns the
    // number of nodes whose walkability changed.
    int updateRegion(Vec2 cornerA, Vec2 cornerB, const BlockedTest& isBlocked);
    // The same for the inclusive cell rectangle [min, max], clipped to the grid.
    int updateCells(GridCell min, GridCell max, const BlockedTest& isBlocked);

    // True when the straight segment from a to b crosses only walkable nodes. A segment through
    // the exact corner of four nodes needs both side nodes walkable, so it never squeezes
    // between two diagonal obstacles. Either end off the grid gives false.
    bool isLineWalkable(Vec2 a, Vec2 b) const;

    // Connected region of a walkable node (moves never cut corners, so a region is what four
    // neighbours reach). Two nodes with different regions have no path between them; an
    // unwalkable node has region 0. Opening nodes (digging) merges regions at once; closing one
    // may split a region, so the next query relabels the whole grid.
    int regionOf(int index) const;

    // Changes whenever walkability or the grid's size changes, so path users know to re-plan.
    std::uint32_t version() const { return version_; }

    // The smallest cell rectangle [min, max] holding every walkability change made after
    // `version` (min > max when there is none). False when the grid was resized since, or the
    // changes go back further than the graph remembers: the caller then rereads everything.
    bool changesSince(std::uint32_t version, GridCell& min, GridCell& max) const;

  private:
    struct Change {
        std::uint32_t version;
        GridCell min, max;
    };
    static constexpr int kChangeLog = 64;

    void markChanged(GridCell min, GridCell max);
    void nodeOpened(int index);
    void nodeClosed();
    void labelRegions() const;
    std::int32_t findRoot(std::int32_t label) const;
    std::int32_t unite(std::int32_t a, std::int32_t b) const;

    int width_ = 0, depth_ = 0;
    float nodeSize_ = 1.0f;
    Vec2 center_{}, origin_{};
    std::vector<std::uint8_t> walkable_;
    std::uint32_t version_ = 0;
    std::uint32_t sizeVersion_ = 0;  // version at the last resize
    Change changes_[kChangeLog] = {};

    // Region labels per node, joined through a union-find over labels so that opening a node
    // between two regions merges them without touching either.
    mutable std::vector<std::int32_t> regions_;
    mutable std::vector<std::int32_t> labelParent_;
    mutable std::int32_t nextLabel_ = 1;
    mutable bool regionsDirty_ = true;
};

}  // namespace md
