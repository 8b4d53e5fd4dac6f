#pragma once
// A* over a GridGraph with eight-neighbour moves. A diagonal move needs both orthogonal
// neighbours walkable, so paths never cut a corner. The search jumps along straight and diagonal
// runs and only puts the nodes where a path must branch on the open list (jump points), which
// gives paths exactly as short as node-by-node A* for a fraction of the queue work. Every buffer is
// sized to the grid once and reused, so a warmed-up finder allocates nothing per query (the
// caller's output vector keeps its capacity too). One finder serves any number of agents on one
// thread.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/pathfinding/GridGraph.h"

namespace md {

enum class PathStatus {
    Found,
    NoGrid,        // no grid attached, or it is empty
    InvalidPoint,  // a start or end that is not a finite point
    NoStartNode,   // no walkable node within the snap radius of the start
    Unreachable,   // the end (or every walkable node near it) lies in another region
};

struct PathQueryInfo {
    PathStatus status = PathStatus::NoGrid;
    GridCell startCell, endCell;  // nodes the search actually ran between
    bool startSnapped = false, endSnapped = false;
    int expandedNodes = 0;  // jump points taken off the open list
};

class GridPathfinder {
  public:
    // Cost of one orthogonal step; a diagonal costs kDiagonalCost (1000 * sqrt 2, rounded).
    static constexpr std::uint32_t kStraightCost = 1000;
    static constexpr std::uint32_t kDiagonalCost = 1414;

    explicit GridPathfinder(const GridGraph* graph = nullptr) : graph_(graph) {}
    // The graph must outlive the finder (or be detached first).
    void setGraph(const GridGraph* graph);
    const GridGraph* graph() const { return graph_; }

    // How far, in nodes, a start or end on an unwalkable node looks for the nearest walkable
    // one. The end only snaps to nodes the start can reach.
    int maxSnapRadius = 8;
    // Straighten world paths by dropping waypoints that the previous kept one can see.
    bool simplify = true;

    // Node path from start to end, both ends included, into out (cleared first). An empty
    // result (status other than Found) when there is no path.
    PathStatus findCellPath(GridCell start, GridCell end, std::vector<GridCell>& out);

    // World path: the first point is `from` (or the centre of the node it snapped to), then
    // node centres, then `to` (or the centre of the node it snapped to). Empty when there is
    // no path.
    PathStatus findPath(Vec2 from, Vec2 to, std::vector<Vec2>& out);

    // Details of the last query.
    const PathQueryInfo& lastQuery() const { return info_; }

  private:
    struct Node {
        std::uint32_t g;
        std::int32_t parent;
        std::uint32_t generation;  // the node belongs to the query with this number
        std::uint8_t closed;
        std::int8_t dx, dy;  // direction in which the node was entered (0, 0 at the start)
    };
    // Open-list entry: total cost in the high half of the key, remaining estimate in the low
    // half, so one integer comparison orders by total and then by nearness to the goal.
    struct HeapEntry {
        std::uint64_t key;
        std::int32_t node;
    };

    bool prepare();
    void syncWithGraph();
    bool snapToWalkable(Vec2 point, GridCell from, int requiredRegion, GridCell& out) const;
    bool resolveEnds(Vec2 fromPoint, GridCell from, Vec2 toPoint, GridCell to);
    bool search();
    int jumpStraight(int from, int step, std::uint8_t forcedFlag, int& steps) const;
    void buildCellPath();
    void buildWorldPath(Vec2 from, Vec2 to, std::vector<Vec2>& out);

    void heapPush(HeapEntry e);
    HeapEntry heapPop();

    const GridGraph* graph_ = nullptr;
    PathQueryInfo info_;

    // The finder keeps its own copy of walkability with a one-node unwalkable border, so the
    // inner loop needs no bounds checks, and marks on every node where a straight run in each
    // direction must stop and branch, so a run reads one byte per node. It is refreshed when the
    // graph's version changes.
    std::uint32_t syncedVersion_ = 0;
    const GridGraph* syncedGraph_ = nullptr;
    int stride_ = 0;
    std::vector<std::uint8_t> cells_;
    std::vector<Node> nodes_;
    std::vector<HeapEntry> heap_;
    std::uint32_t generation_ = 0;

    int startPadded_ = 0, goalPadded_ = 0;
    int goalX_ = 0, goalY_ = 0;           // in padded coordinates
    std::vector<std::int32_t> cellPath_;  // unpadded node indices, start first
    std::vector<Vec2> scratch_;
};

}  // namespace md
