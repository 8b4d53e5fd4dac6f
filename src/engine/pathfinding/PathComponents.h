#pragma once
// The path-finding package as components: a grid holder that scans the scene's solid colliders,
// an agent that walks paths on it at a maximum speed, and a destination setter that points the
// agent at a transform every frame.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/pathfinding/GridGraph.h"
#include "engine/pathfinding/GridPathfinder.h"
#include "engine/pathfinding/PathAgent.h"

namespace md {

// Carries the scene's grid. Its object's position is the grid's centre.
class PathGrid : public Component {
    MD_COMPONENT(PathGrid, Component)
    // The grid agents use: the one that woke last.
    static Ref<PathGrid> active;

    int width = 64;
    int depth = 64;
    float nodeSize = 1;
    // Layers whose solid colliders block a node.
    std::vector<int> obstacleLayers;
    // Share of a node that is tested for obstacles (a little under 1 keeps corridors one node
    // wide open between tiles that only touch).
    float collisionDiameter = 0.9f;
    int scans = 0;

    static void describe(ClassBuilder<PathGrid>& b) {
        b.field("width", &PathGrid::width, 1, GridGraph::kMaxSide)
            .field("depth", &PathGrid::depth, 1, GridGraph::kMaxSide)
            .field("nodeSize", &PathGrid::nodeSize)
            .field("obstacleLayers", &PathGrid::obstacleLayers)
            .field("collisionDiameter", &PathGrid::collisionDiameter)
            .field("scans", &PathGrid::scans)
            .op("Scan", &PathGrid::Scan);
    }

    PathGrid() = default;
    PathGrid(const PathGrid& o);

    void Awake() override;
    void OnDestroy() override;
    // Rebuilds the whole grid from the colliders now in the world.
    void Scan();
    // Rebuilds the nodes under a rectangle (a tile dug out or placed).
    void UpdateRegion(Vec2 cornerA, Vec2 cornerB);
    bool scanned() const { return scans > 0; }

    GridGraph& graph() { return *graph_; }
    GridPathfinder& pathfinder() { return *finder_; }

  private:
    bool blocked(Vec2 centre, float size) const;
    std::unique_ptr<GridGraph> graph_ = std::make_unique<GridGraph>();
    std::unique_ptr<GridPathfinder> finder_ = std::make_unique<GridPathfinder>(graph_.get());
};

// Walks paths on the active grid. With a dynamic body on the object it steers the body's
// velocity; otherwise it moves the transform.
class PathMover : public Component {
    MD_COMPONENT(PathMover, Component)
    float maxSpeed = 2;
    float repathInterval = 0.5f;
    float endReachedDistance = 0.2f;
    float slowdownDistance = 0;

    static void describe(ClassBuilder<PathMover>& b) {
        b.field("maxSpeed", &PathMover::maxSpeed)
            .field("repathInterval", &PathMover::repathInterval)
            .field("endReachedDistance", &PathMover::endReachedDistance)
            .field("slowdownDistance", &PathMover::slowdownDistance);
    }

    PathMover() = default;
    PathMover(const PathMover& o);

    void setDestination(Vec2 p) { agent_.setDestination(p); }
    void Update() override;
    const PathAgent& agent() const { return agent_; }
    bool reachedEndOfPath() const { return agent_.reachedEndOfPath(); }

  private:
    PathAgent agent_;
    Ref<PathGrid> boundGrid_;
};

// Points the PathMover on the same object at a target every frame.
class DestinationSetter : public Component {
    MD_COMPONENT(DestinationSetter, Component)
    Ref<GameObject> target;
    static void describe(ClassBuilder<DestinationSetter>& b) {
        b.field("target", &DestinationSetter::target);
    }
    void Update() override;
};

}  // namespace md
