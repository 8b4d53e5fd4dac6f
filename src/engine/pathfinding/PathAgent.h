#pragma once
// Path-following steering for one mover. Each step the owner passes the mover's position and
// the frame delta; the agent re-plans when its destination moves to another node or the grid
// changes (never more often than repathInterval), walks its waypoints at up to maxSpeed and
// stops once it has reached the end. It moves nothing itself: the owner applies the velocity or
// the next position it returns.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/pathfinding/GridPathfinder.h"

namespace md {

struct PathStep {
    Vec2 velocity;      // desired velocity this step (zero when stopped)
    Vec2 nextPosition;  // where the mover ends up after deltaTime along the path
};

class PathAgent {
  public:
    explicit PathAgent(GridPathfinder* pathfinder = nullptr) : pathfinder_(pathfinder) {}
    // The finder (and its graph) must outlive the agent or be detached first.
    void setPathfinder(GridPathfinder* pathfinder);

    // Units per second. 0 holds the agent in place, and an agent held in place does not search.
    float maxSpeed = 0.0f;
    // Shortest time in seconds between two searches caused by a moving destination or a
    // changing grid.
    float repathInterval = 0.5f;
    // The end counts as reached within this distance; the agent then stops.
    float endReachedDistance = 0.2f;
    // Within this distance of the end the agent slows down linearly (0 = arrive at full speed).
    float slowdownDistance = 0.0f;
    // An intermediate waypoint counts as passed within this distance.
    float pickNextWaypointDistance = 0.2f;

    // The point to reach; callers following a target set it every frame.
    void setDestination(Vec2 destination);
    void clearDestination();
    bool hasDestination() const { return hasDestination_; }
    Vec2 destination() const { return destination_; }

    // Searches again at the next step whatever the interval says.
    void requestRepath() { repathRequested_ = true; }

    // Advances the agent by deltaTime seconds from position (0 or less: the velocity is still
    // computed, nothing moves and no interval time passes).
    PathStep update(Vec2 position, float deltaTime);

    bool hasPath() const { return !path_.empty(); }
    bool reachedEndOfPath() const { return reachedEnd_; }
    // The last search found nothing (unreachable end, no grid, ...).
    bool pathFailed() const { return searched_ && path_.empty(); }
    const std::vector<Vec2>& path() const { return path_; }
    int waypointIndex() const { return waypoint_; }
    Vec2 velocity() const { return velocity_; }
    // Searches run so far (a count for tests and measurements).
    int searchCount() const { return searches_; }

  private:
    bool wantsSearch(Vec2 position) const;
    void searchPath(Vec2 position);
    void followMovingDestination();
    PathStep steer(Vec2 position, float deltaTime);
    float remainingDistance(Vec2 position) const;

    GridPathfinder* pathfinder_ = nullptr;
    Vec2 destination_{};
    bool hasDestination_ = false;
    bool repathRequested_ = false;

    std::vector<Vec2> path_;
    int waypoint_ = 0;
    bool reachedEnd_ = false;
    bool endTracksDestination_ = false;
    Vec2 pathDestination_{};  // destination the current path ends at
    bool searched_ = false;
    GridCell searchedCell_{};
    std::uint32_t searchedVersion_ = 0;
    const GridGraph* searchedGraph_ = nullptr;
    float sinceSearch_ = 0.0f;
    int searches_ = 0;
    Vec2 velocity_{};
};

}  // namespace md
