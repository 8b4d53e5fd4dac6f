#pragma once
// The autoplay bot's picture of a level: the path grid's nodes sorted into open floor, dirt the
// bot can shoot its way through, and rock it cannot, with the cost of reaching every node from
// one point. Built from a GridGraph and a test for solid rock, so it works the same on a scene's
// grid and on a grid a test lays out by hand.
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "engine/pathfinding/GridGraph.h"

namespace md {

class BotMap {
  public:
    enum class Cell : std::uint8_t { Rock, Open, Dirt };

    // Cost of a straight step over open floor and over dirt (which has to be dug first).
    static constexpr std::uint32_t kOpenCost = 10;
    static constexpr std::uint32_t kDirtCost = 80;
    // How far (in nodes) a start on a solid node looks for floor to step onto.
    static constexpr int kSnapNodes = 3;
    static constexpr std::uint32_t kUnreached = std::numeric_limits<std::uint32_t>::max();

    // True when the node at this centre holds something no gun breaks (bedrock, pits).
    using RockTest = std::function<bool(Vec2 centre, float nodeSize)>;

    // Sorts every node: walkable ones are open, the others rock or dirt by the test.
    void build(const GridGraph& grid, const RockTest& isRock);
    // Sorts again the nodes whose walkability changed since the grid's last version seen (dug
    // dirt becomes open floor); a resize or a long gap rebuilds everything.
    void refresh(const GridGraph& grid, const RockTest& isRock);
    bool empty() const { return cells_.empty(); }
    const GridGraph* grid() const { return grid_; }

    Cell cell(GridCell c) const;
    // What the bot found it cannot pass though the grid says open (a trap, a prop the grid does
    // not count): the node under p is rock from now on, for this map.
    void markRock(Vec2 p);
    Cell cellAt(Vec2 p) const;

    // Costs of the cheapest ways from `from` to every node (eight neighbours; a diagonal step
    // needs both of its orthogonal neighbours passable).
    void flood(Vec2 from);
    // The cost of reaching the node under p at the last flood (kUnreached when there is no way).
    std::uint32_t costTo(Vec2 p) const;
    // The nodes from the flood's start to the node under `to`, start first; empty when there is
    // no way.
    bool pathTo(Vec2 to, std::vector<GridCell>& out) const;

  private:
    int index(GridCell c) const { return c.y * width_ + c.x; }
    std::uint32_t stepCost(int index, bool diagonal) const;

    const GridGraph* grid_ = nullptr;
    int width_ = 0, depth_ = 0;
    std::uint32_t version_ = 0;
    std::vector<Cell> cells_;
    std::vector<std::uint32_t> cost_;
    std::vector<std::int32_t> parent_;
    int floodStart_ = -1;
};

}  // namespace md
