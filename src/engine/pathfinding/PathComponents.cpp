#include "engine/pathfinding/PathComponents.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace md {

MD_REGISTER_COMPONENT(PathGrid)
MD_REGISTER_COMPONENT(PathMover)
MD_REGISTER_COMPONENT(DestinationSetter)

Ref<PathGrid> PathGrid::active;

// A copy gets a grid of its own; the finder must point at the copy's graph, not the original's.
PathGrid::PathGrid(const PathGrid& o)
    : Component(o),
      width(o.width),
      depth(o.depth),
      nodeSize(o.nodeSize),
      obstacleLayers(o.obstacleLayers),
      collisionDiameter(o.collisionDiameter) {}

void PathGrid::Awake() {
    active = this;
}

void PathGrid::OnDestroy() {
    if (active.get() == this) active = nullptr;
}

bool PathGrid::blocked(Vec2 centre, float size) const {
    std::uint32_t mask = 0;
    for (int layer : obstacleLayers)
        if (layer >= 0 && layer < 32) mask |= 1u << layer;
    if (mask == 0) return false;
    static thread_local std::vector<Collider2D*> hits;
    hits.clear();
    const float side = size * collisionDiameter;
    Physics2D::OverlapBoxAll(centre, {side, side}, 0, hits, mask);
    for (Collider2D* c : hits)
        if (!c->isTrigger()) return true;
    return false;
}

void PathGrid::Scan() {
    Vec2 centre = transform().position().xy();
    if (!graph_->setDimensions(width, depth, nodeSize, centre)) return;  // logged by the graph
    graph_->scan([this](Vec2 c, float size) { return blocked(c, size); });
    finder_->setGraph(graph_.get());
    active = this;
    ++scans;
}

void PathGrid::UpdateRegion(Vec2 cornerA, Vec2 cornerB) {
    if (!scanned()) return;
    graph_->updateRegion(cornerA, cornerB, [this](Vec2 c, float size) { return blocked(c, size); });
}

// The path in flight belongs to the original; a copy plans its own.
PathMover::PathMover(const PathMover& o)
    : Component(o),
      maxSpeed(o.maxSpeed),
      repathInterval(o.repathInterval),
      endReachedDistance(o.endReachedDistance),
      slowdownDistance(o.slowdownDistance) {}

void PathMover::Update() {
    PathGrid* grid = PathGrid::active.get();
    if (!grid || !grid->scanned()) return;
    if (boundGrid_.get() != grid) {  // a new grid (a new scene) starts a fresh path
        boundGrid_ = grid;
        agent_.setPathfinder(&grid->pathfinder());
    }
    agent_.maxSpeed = maxSpeed;
    agent_.repathInterval = repathInterval;
    agent_.endReachedDistance = endReachedDistance;
    agent_.slowdownDistance = slowdownDistance;
    Vec3 pos = transform().position();
    PathStep step = agent_.update(pos.xy(), Time::deltaTime());
    Rigidbody2D* body = GetComponent<Rigidbody2D>();
    if (body && body->simulated() && body->bodyType() == RigidbodyType2D::Dynamic) {
        // A held agent leaves the body alone, so pushes and knock-backs play out.
        if (maxSpeed > 0) body->setVelocity(step.velocity);
    } else {
        transform().setPosition({step.nextPosition.x, step.nextPosition.y, pos.z});
    }
}

void DestinationSetter::Update() {
    GameObject* t = target.get();
    if (!t) return;
    if (PathMover* mover = GetComponent<PathMover>())
        mover->setDestination(t->transform().position().xy());
}

}  // namespace md
