#include "engine/pathfinding/PathAgent.h"

#include <cmath>

namespace md {
namespace {

// An agent knocked this many nodes away from the segment it follows plans again.
constexpr float kStrayNodes = 1.5f;

float distanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const float len2 = ab.sqrMagnitude();
    float t = len2 > 0.0f ? math::dot(p - a, ab) / len2 : 0.0f;
    t = math::clamp01(t);
    return math::distance(p, a + ab * t);
}

}  // namespace

void PathAgent::setPathfinder(GridPathfinder* pathfinder) {
    pathfinder_ = pathfinder;
    path_.clear();
    searched_ = false;
    reachedEnd_ = false;
}

void PathAgent::setDestination(Vec2 destination) {
    // A target that is not a finite point keeps the previous destination.
    if (!std::isfinite(destination.x) || !std::isfinite(destination.y)) return;
    destination_ = destination;
    hasDestination_ = true;
}

void PathAgent::clearDestination() {
    hasDestination_ = false;
    path_.clear();
    searched_ = false;
    reachedEnd_ = false;
}

PathStep PathAgent::update(Vec2 position, float deltaTime) {
    if (deltaTime > 0.0f) sinceSearch_ += deltaTime;
    if (!hasDestination_ || !pathfinder_ || !pathfinder_->graph()) {
        path_.clear();
        reachedEnd_ = false;
        velocity_ = {};
        return {{}, position};
    }
    followMovingDestination();
    if (maxSpeed > 0.0f && wantsSearch(position)) searchPath(position);
    return steer(position, deltaTime);
}

bool PathAgent::wantsSearch(Vec2 position) const {
    if (!searched_ || repathRequested_) return true;
    if (sinceSearch_ < repathInterval) return false;
    const GridGraph& g = *pathfinder_->graph();
    if (searchedGraph_ != &g || searchedVersion_ != g.version()) return true;
    if (g.worldToCell(destination_) != searchedCell_) return true;
    // The end could not follow the destination inside its node (no clear line to it).
    if (endTracksDestination_ && destination_ != pathDestination_) return true;
    if (!path_.empty() && !reachedEnd_) {
        const Vec2 a = path_[waypoint_ > 0 ? waypoint_ - 1 : 0];
        if (distanceToSegment(position, a, path_[waypoint_]) > kStrayNodes * g.nodeSize()) {
            return true;
        }
    }
    return false;
}

void PathAgent::searchPath(Vec2 position) {
    const GridGraph* g = pathfinder_->graph();
    const PathStatus status = pathfinder_->findPath(position, destination_, path_);
    ++searches_;
    searched_ = true;
    repathRequested_ = false;
    sinceSearch_ = 0.0f;
    searchedGraph_ = g;
    searchedVersion_ = g->version();
    searchedCell_ = g->worldToCell(destination_);
    waypoint_ = 0;
    endTracksDestination_ =
        status == PathStatus::Found && !pathfinder_->lastQuery().endSnapped && path_.size() >= 2;
    pathDestination_ = destination_;
}

void PathAgent::followMovingDestination() {
    // Between searches the end of the path slides with the destination as long as the point
    // before it can still see it, so a follower does not stop short of a target that moved.
    if (!endTracksDestination_ || destination_ == pathDestination_) return;
    const Vec2 before = path_[path_.size() - 2];
    if (pathfinder_->graph()->isLineWalkable(before, destination_)) {
        path_.back() = destination_;
        pathDestination_ = destination_;
    }
}

float PathAgent::remainingDistance(Vec2 position) const {
    float total = math::distance(position, path_[waypoint_]);
    for (std::size_t i = waypoint_ + 1; i < path_.size(); ++i) {
        total += math::distance(path_[i - 1], path_[i]);
    }
    return total;
}

PathStep PathAgent::steer(Vec2 position, float deltaTime) {
    velocity_ = {};
    reachedEnd_ = false;
    if (path_.empty()) return {{}, position};

    const int last = static_cast<int>(path_.size()) - 1;
    while (waypoint_ < last &&
           math::distance(position, path_[waypoint_]) <= pickNextWaypointDistance) {
        ++waypoint_;
    }
    if (waypoint_ == last && math::distance(position, path_[last]) <= endReachedDistance) {
        reachedEnd_ = true;
        return {{}, position};
    }
    if (maxSpeed <= 0.0f) return {{}, position};

    float speed = maxSpeed;
    if (slowdownDistance > 0.0f) {
        const float remaining = remainingDistance(position);
        if (remaining < slowdownDistance) speed *= remaining / slowdownDistance;
    }
    if (deltaTime <= 0.0f) {
        velocity_ = (path_[waypoint_] - position).normalized() * speed;
        return {velocity_, position};
    }

    // Walk the path itself for this step's distance, so a step never overshoots the end or
    // cuts across a waypoint it passes mid-step.
    float budget = speed * deltaTime;
    Vec2 p = position;
    for (int i = waypoint_; i <= last && budget > 0.0f; ++i) {
        const Vec2 seg = path_[i] - p;
        const float len = seg.magnitude();
        if (len >= budget) {
            p += seg * (budget / len);
            budget = 0.0f;
        } else {
            p = path_[i];
            budget -= len;
        }
    }
    velocity_ = (p - position) / deltaTime;
    return {velocity_, p};
}

}  // namespace md
