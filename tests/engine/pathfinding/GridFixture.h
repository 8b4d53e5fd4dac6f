#pragma once
// Small maps drawn as text for the path-finding tests: '#' is solid, anything else open. The
// first string is the top row, so the picture reads the way the world looks. The grid's lower
// left corner sits at the world origin, so node (x, y) has its centre at (x + 0.5, y + 0.5)
// times the node size.
#include <string>
#include <vector>

#include "engine/pathfinding/GridGraph.h"

namespace md::test {

struct TextMap {
    std::vector<std::string> rows;
    int width() const { return rows.empty() ? 0 : static_cast<int>(rows[0].size()); }
    int depth() const { return static_cast<int>(rows.size()); }
    bool solid(int x, int y) const {
        if (x < 0 || y < 0 || x >= width() || y >= depth()) return true;
        return rows[depth() - 1 - y][x] == '#';
    }
};

// A blocked test that answers from the picture, the way the physics callback answers from the
// colliders under a node.
inline GridGraph::BlockedTest blockedBy(const TextMap& map, float nodeSize = 1.0f) {
    return [map, nodeSize](Vec2 centre, float) {
        return map.solid(static_cast<int>(centre.x / nodeSize),
                         static_cast<int>(centre.y / nodeSize));
    };
}

inline GridGraph scannedGrid(const TextMap& map, float nodeSize = 1.0f) {
    GridGraph g(map.width(), map.depth(), nodeSize,
                {0.5f * nodeSize * map.width(), 0.5f * nodeSize * map.depth()});
    g.scan(blockedBy(map, nodeSize));
    return g;
}

inline Vec2 centreOf(int x, int y, float nodeSize = 1.0f) {
    return {(x + 0.5f) * nodeSize, (y + 0.5f) * nodeSize};
}

}  // namespace md::test
