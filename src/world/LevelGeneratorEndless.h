#pragma once
// Lays out a generated level when its scene starts. A point walks across a grid of equal cells,
// leaving a layout cell at every stop and marking the cells of the special rooms along the way
// (end, loot, enemies, upgrade or timed buff, second enemies, special, corridor). Every cell then
// gets the room outline that opens towards its occupied neighbours, and a room centre of its
// kind. Everything is drawn from the engine's seeded random, so one seed gives one level.
//
// Three layouts: a random walk of distanceToEnd cells; a fixed corridor (five rooms, then a
// straight run sideways through a corridor to the end); and a drifting corridor of free length
// that never turns back against its drift.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"

namespace md {

// The outline templates, named by the neighbours each one opens to.
struct RoomTemplates {
    std::vector<Ref<GameObject>> singleUp, singleDown, singleRight, singleLeft;
    std::vector<Ref<GameObject>> upDown, upLeft, upRight, downLeft, downRight, leftRight;
    std::vector<Ref<GameObject>> upDownLeft, upDownRight, downLeftRight, leftRightUp;
    std::vector<Ref<GameObject>> upDownLeftRight;
    // Entries 0 to 2: a plain corridor, then two rarer ones.
    std::vector<Ref<GameObject>> Corridor;
    // Dead-end shops: entries 0 and 1 open down, 2 and 3 left, 4 right, 5 up.
    std::vector<Ref<GameObject>> Shop;

    static constexpr std::size_t kCorridorEntries = 3;
    static constexpr std::size_t kShopEntries = 6;

    static void describe(StructBuilder<RoomTemplates>& b);
};

class LevelGeneratorEndless : public Component {
    MD_COMPONENT(LevelGeneratorEndless, Component)
    enum class Direction { up = 0, right = 1, down = 2, left = 3 };

    static Ref<LevelGeneratorEndless> instance;

    Ref<GameObject> layoutRoom;
    Color startColor;
    Color endColor;
    int distanceToEnd = 0;
    Ref<GameObject> generatorPoint;  // must start at the origin
    Direction selectedDirection = Direction::up;
    float xOffset = 18;
    float yOffset = 10;
    std::uint32_t whatIsRoom = 0;  // layer mask of the layout cells
    RoomTemplates rooms;
    std::vector<Ref<GameObject>> generatedOutlines;
    Ref<GameObject> centerStart;
    Ref<GameObject> centerEnd;
    std::vector<Ref<GameObject>> lootRooms;
    std::vector<Ref<GameObject>> upgradeRooms;
    std::vector<Ref<GameObject>> timedBuffRooms;
    std::vector<Ref<GameObject>> mobRooms;
    std::vector<Ref<GameObject>> mobRooms2;
    std::vector<Ref<GameObject>> specialRooms;
    std::vector<Ref<GameObject>> corridorRooms;  // only the first is used
    std::vector<Ref<GameObject>> potentialCenters;
    float zPos = 0;
    bool spawnShop = false;
    bool hasCorridor = false;
    bool freeDistance = false;
    // The scene's path grid (an object with a PathGrid): fitted to the generated rooms, so the
    // session's scan covers every room whatever shape the walk took.
    Ref<GameObject> Pathfinder;

    static constexpr int kFixedCorridorDistance = 8;
    static constexpr int kDriftingMinimum = 4;
    static constexpr float kOccupiedRadius = 0.2f;
    static constexpr float kZStep = 0.00001f;
    static constexpr const char* kMissingRoom = "Room doesn't exist";

    static void describe(ClassBuilder<LevelGeneratorEndless>& b);
    std::string dataProblem() const;

    void Start() override;

    void MoveGenerationPoint();
    void CreateRoomOutline(Vec3 roomPos, bool isCorridor1);

    // What the last generation chose, for tests and the state dump.
    const std::vector<Ref<GameObject>>& layoutCells() const { return layoutRoomObjects; }
    GameObject* startCell() const { return startRoom.get(); }
    GameObject* cellOf(std::string_view kind) const;
    // The centres in placement order (start room first).
    const std::vector<Ref<GameObject>>& placedCenters() const { return centers; }
    bool shopPlaced() const { return hasShop; }

  private:
    std::vector<Ref<GameObject>> layoutRoomObjects;
    Ref<GameObject> startRoom;
    Ref<GameObject> endRoom, lootRoom, mobRoom, mobRoom2, upgradeRoom, buffRoom, specialRoom,
        corridorRoom1;
    bool hasShop = false;
    std::vector<Ref<GameObject>> cellOutlines;  // per cell (start first): its outline or none
    std::vector<Ref<GameObject>> centers;

    GameObject* newCell();
    void stepOn();
    bool occupied(Vec2 at) const;
    void markAsEnd(GameObject* cell);
    Direction randomDirection();
    void layOutDriftingCorridor(bool leftward);
    void layOutFixedCorridor(bool leftward);
    void layOutRandomWalk();
    void upgradeOrBuff(GameObject* cell);
    void placeCenters();
    void fitPathGrid();
};

}  // namespace md
