/*
 * Builds a level in three passes from Start. A layout pass moves generatorPoint from cell to cell
 * and remembers which cells are special. An outline pass then picks a room shape for each cell
 * from its occupied neighbours, and a last pass places the centres and sizes the path grid. The
 * passes share an index: entry 0 of cellOutlines is the start room and entry i belongs to
 * layoutRoomObjects[i - 1]. The order matters, because an outline can only be chosen once the
 * neighbouring cells exist. The number and order of random draws also decide what a seed produces.
 */
#include "world/LevelGeneratorEndless.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/pathfinding/PathComponents.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "world/Room.h"
#include "world/RoomCenter.h"

namespace md {

Ref<LevelGeneratorEndless> LevelGeneratorEndless::instance;

namespace {

using Direction = LevelGeneratorEndless::Direction;

// The upper bound of the integer Range is exclusive, so the size itself is never drawn. An empty
// array gives null, which CreateRoomOutline reports as a missing room.
GameObject* randomEntry(const std::vector<Ref<GameObject>>& array) {
    if (array.empty()) return nullptr;
    return array[Random::Range(0, static_cast<int>(array.size()))].get();
}

GameObject* entry(const std::vector<Ref<GameObject>>& array, std::size_t i) {
    return i < array.size() ? array[i].get() : nullptr;
}

void tint(GameObject* cell, Color color) {
    if (SpriteRenderer* sprite = cell ? cell->GetComponent<SpriteRenderer>() : nullptr)
        sprite->color = color;
}

}  // namespace

void RoomTemplates::describe(StructBuilder<RoomTemplates>& b) {
    b.field("singleUp", &RoomTemplates::singleUp)
        .field("singleDown", &RoomTemplates::singleDown)
        .field("singleRight", &RoomTemplates::singleRight)
        .field("singleLeft", &RoomTemplates::singleLeft)
        .field("upDown", &RoomTemplates::upDown)
        .field("upLeft", &RoomTemplates::upLeft)
        .field("upRight", &RoomTemplates::upRight)
        .field("downLeft", &RoomTemplates::downLeft)
        .field("downRight", &RoomTemplates::downRight)
        .field("leftRight", &RoomTemplates::leftRight)
        .field("upDownLeft", &RoomTemplates::upDownLeft)
        .field("upDownRight", &RoomTemplates::upDownRight)
        .field("downLeftRight", &RoomTemplates::downLeftRight)
        .field("leftRightUp", &RoomTemplates::leftRightUp)
        .field("upDownLeftRight", &RoomTemplates::upDownLeftRight)
        .field("Corridor", &RoomTemplates::Corridor)
        .field("Shop", &RoomTemplates::Shop);
}

void LevelGeneratorEndless::describe(ClassBuilder<LevelGeneratorEndless>& b) {
    b.requiredField("layoutRoom", &LevelGeneratorEndless::layoutRoom)
        .field("startColor", &LevelGeneratorEndless::startColor)
        .field("endColor", &LevelGeneratorEndless::endColor)
        .field("distanceToEnd", &LevelGeneratorEndless::distanceToEnd, 0, 1000)
        .requiredField("generatorPoint", &LevelGeneratorEndless::generatorPoint)
        .field("selectedDirection", &LevelGeneratorEndless::selectedDirection)
        .field("xOffset", &LevelGeneratorEndless::xOffset)
        .field("yOffset", &LevelGeneratorEndless::yOffset)
        .field("whatIsRoom", &LevelGeneratorEndless::whatIsRoom)
        .field("rooms", &LevelGeneratorEndless::rooms)
        .field("generatedOutlines", &LevelGeneratorEndless::generatedOutlines)
        .field("centerStart", &LevelGeneratorEndless::centerStart)
        .field("centerEnd", &LevelGeneratorEndless::centerEnd)
        .field("lootRooms", &LevelGeneratorEndless::lootRooms)
        .field("upgradeRooms", &LevelGeneratorEndless::upgradeRooms)
        .field("timedBuffRooms", &LevelGeneratorEndless::timedBuffRooms)
        .field("mobRooms", &LevelGeneratorEndless::mobRooms)
        .field("mobRooms2", &LevelGeneratorEndless::mobRooms2)
        .field("specialRooms", &LevelGeneratorEndless::specialRooms)
        .field("corridorRooms", &LevelGeneratorEndless::corridorRooms)
        .field("potentialCenters", &LevelGeneratorEndless::potentialCenters)
        .field("zPos", &LevelGeneratorEndless::zPos)
        .field("spawnShop", &LevelGeneratorEndless::spawnShop)
        .field("hasCorridor", &LevelGeneratorEndless::hasCorridor)
        .field("freeDistance", &LevelGeneratorEndless::freeDistance)
        .field("Pathfinder", &LevelGeneratorEndless::Pathfinder)
        .dataCheck(&LevelGeneratorEndless::dataProblem)
        .op("MoveGenerationPoint", &LevelGeneratorEndless::MoveGenerationPoint);
}

// The layouts index these arrays by position: fewer entries would leave the shop or the
// corridor without the outline that faces the right way.
std::string LevelGeneratorEndless::dataProblem() const {
    if (spawnShop && rooms.Shop.size() < RoomTemplates::kShopEntries)
        return "rooms.Shop: spawnShop needs 6 shop outlines (0 and 1 open down, 2 and 3 left, "
               "4 right, 5 up)";
    if (hasCorridor && !freeDistance && rooms.Corridor.size() < RoomTemplates::kCorridorEntries)
        return "rooms.Corridor: the corridor layout needs 3 corridor outlines";
    // A level must reach its end room, which holds the way out.
    if (hasCorridor && freeDistance && distanceToEnd < kDriftingMinimum)
        return "distanceToEnd: the drifting corridor reaches its end room from 4 cells on";
    if (!hasCorridor && distanceToEnd < 1)
        return "distanceToEnd: the random walk needs at least 1 cell to reach an end room";
    // With an empty mask occupied would find nothing, so every cell would look as if it had no
    // neighbours and would get no outline.
    if (whatIsRoom == 0) return "whatIsRoom: the layout cells need a layer to be found on";
    // With an offset of 0 the point would stay on the same occupied cell and the loop in stepOn
    // would never end. Written as a negated comparison, the test turns away NaN as well.
    if (!(xOffset > 0) || !(yOffset > 0)) return "xOffset and yOffset must be above 0";
    return "";
}

// Moves the point by exactly one cell in selectedDirection and does not look at what is there;
// stepOn adds that check. The z of the point is kept.
void LevelGeneratorEndless::MoveGenerationPoint() {
    GameObject* point = generatorPoint.get();
    if (!point) return;
    Vec3 p = point->transform().position();
    switch (selectedDirection) {
        case Direction::up:
            p.y += yOffset;
            break;
        case Direction::down:
            p.y -= yOffset;
            break;
        case Direction::right:
            p.x += xOffset;
            break;
        case Direction::left:
            p.x -= xOffset;
            break;
    }
    point->transform().setPosition(p);
}

// Tests a small circle around a cell's middle. The radius must stay well below xOffset and
// yOffset, or a neighbouring cell could be taken for this one.
bool LevelGeneratorEndless::occupied(Vec2 at) const {
    return Physics2D::OverlapCircle(at, kOccupiedRadius, whatIsRoom) != nullptr;
}

// Places a cell where the point stands and does not move the point, so a layout has to call stepOn
// before the next cell. The order of layoutRoomObjects is the order of the walk, which the outline
// and centre passes rely on.
GameObject* LevelGeneratorEndless::newCell() {
    const Transform& point = generatorPoint->transform();
    GameObject* cell = Instantiate(layoutRoom.get(), point.position(), point.rotation());
    layoutRoomObjects.emplace_back(cell);
    return cell;
}

// Over occupied cells the point keeps going the same way, so no two cells ever share a place and
// the new cell always touches the one it jumped from.
void LevelGeneratorEndless::stepOn() {
    MoveGenerationPoint();
    while (occupied(generatorPoint->transform().position().xy())) MoveGenerationPoint();
}

void LevelGeneratorEndless::markAsEnd(GameObject* cell) {
    tint(cell, endColor);
    endRoom = cell;
}

// The cast relies on Direction having exactly the values 0 to 3.
Direction LevelGeneratorEndless::randomDirection() {
    return static_cast<Direction>(Random::Range(0, 4));
}

// Draws 0, 1 or 2: the cell becomes the upgrade room in two cases of three and the timed buff room
// in the third. One call marks only one of them, so the other kind is left without a cell.
void LevelGeneratorEndless::upgradeOrBuff(GameObject* cell) {
    if (Random::Range(0, 3) < 2)
        upgradeRoom = cell;
    else
        buffRoom = cell;
}

void LevelGeneratorEndless::Start() {
    instance = this;
    if (!generatorPoint || !layoutRoom) return;  // a scene without them does not load

    // The layout cells only guide the walk: nothing that moves or flies meets them.
    for (int a = 0; a < 32; ++a)
        if ((whatIsRoom >> a) & 1u)
            for (int b = 0; b < 32; ++b) Physics2D::IgnoreLayerCollision(a, b, true);

    const Transform& point = generatorPoint->transform();
    // The start cell is kept in startRoom and not in layoutRoomObjects, which is why later passes
    // treat it separately.
    GameObject* start = Instantiate(layoutRoom.get(), point.position(), point.rotation());
    startRoom = start;
    tint(start, startColor);

    selectedDirection = randomDirection();
    // A plain move is enough here, since the start cell is the only one placed so far and the
    // point is leaving it.
    MoveGenerationPoint();

    // The corridor layouts drift one way: a step drawn against the drift goes with it instead.
    const bool leftward = Random::Range(0, 10) < 5;

    if (hasCorridor && freeDistance)
        layOutDriftingCorridor(leftward);
    else if (hasCorridor)
        layOutFixedCorridor(leftward);
    else if (distanceToEnd > 0)
        layOutRandomWalk();

    cellOutlines.clear();
    // The start outline is placed at the literal origin and not at the start cell's position, so
    // the two match only while generatorPoint begins there. It must come first to take entry 0 of
    // cellOutlines.
    CreateRoomOutline({0, 0, 0}, false);
    for (const Ref<GameObject>& cell : layoutRoomObjects) {
        // zPos keeps growing, so each cell and its outline lie slightly deeper than the one
        // before: from 0, the third cell is moved by 0.00003. Neighbour checks use only x and y,
        // so the shift does not disturb them.
        zPos += kZStep;
        Vec3 p = cell->transform().position();
        p.z += zPos;
        cell->transform().setPosition(p);
        CreateRoomOutline(p, cell.get() == corridorRoom1.get());
    }
    placeCenters();
    fitPathGrid();
}

namespace {
// Turns only the sideways step that goes against the drift; up and down pass through. With a
// leftward drift, four equally likely draws become left in two cases, up in one and down in one.
Direction drifted(Direction d, bool leftward) {
    if (leftward && d == Direction::right) return Direction::left;
    if (!leftward && d == Direction::left) return Direction::right;
    return d;
}
}  // namespace

// The step drawn in Start and the one after the first cell may go any way; the drift applies from
// the second cell on. At least three cells are placed, but an end room is marked only when
// distanceToEnd is 4 or more, the minimum dataProblem asks for.
void LevelGeneratorEndless::layOutDriftingCorridor(bool leftward) {
    for (int n = 1; n <= std::max(3, distanceToEnd); ++n) {
        GameObject* cell = newCell();
        selectedDirection = randomDirection();
        if (n >= 2) selectedDirection = drifted(selectedDirection, leftward);
        if (n == 2) mobRoom = cell;
        if (n >= 4 && n == distanceToEnd) markAsEnd(cell);
        stepOn();
    }
}

void LevelGeneratorEndless::layOutFixedCorridor(bool leftward) {
    // Overwrites the value from the scene data, which this layout does not use.
    distanceToEnd = kFixedCorridorDistance;
    for (int n = 1; n <= 5; ++n) {
        GameObject* cell = newCell();
        selectedDirection = randomDirection();
        if (n >= 2) selectedDirection = drifted(selectedDirection, leftward);
        if (n == 2) lootRoom = cell;
        if (n == 3) mobRoom = cell;
        if (n == 4) upgradeOrBuff(cell);
        if (n == 5) mobRoom2 = cell;
        stepOn();
    }
    // Cells 6 and 7 carry on in the direction drawn after the fifth cell. The direction is then
    // set to the drift, so the corridor is cell 8 and the end room cell 9, both reached by
    // sideways steps.
    newCell();
    stepOn();
    newCell();
    selectedDirection = leftward ? Direction::left : Direction::right;
    stepOn();
    corridorRoom1 = newCell();
    stepOn();
    markAsEnd(newCell());
}

// Special rooms are counted back from the end, so a short walk loses the ones furthest from it.
// With 12 cells the end is cell 12, loot 10, enemies 9, upgrade or buff 8, second enemies 4 and
// special 1. With 3 cells only the end and the loot room, cell 1, are marked.
void LevelGeneratorEndless::layOutRandomWalk() {
    const int d = distanceToEnd;
    for (int n = 1; n <= d; ++n) {
        GameObject* cell = newCell();
        if (n == d) markAsEnd(cell);
        if (n == d - 2) lootRoom = cell;
        if (n == d - 3) mobRoom = cell;
        if (n == d - 4) upgradeOrBuff(cell);
        if (n == d - 8) mobRoom2 = cell;
        if (n == d - 11) specialRoom = cell;
        selectedDirection = randomDirection();
        stepOn();
    }
}

// Adds exactly one entry to cellOutlines on each call, an empty one on failure, because
// placeCenters finds outlines by position. It must run after the whole layout is done, since a
// cell added later would change its neighbours' patterns.
void LevelGeneratorEndless::CreateRoomOutline(Vec3 roomPos, bool isCorridor1) {
    const Vec2 at = roomPos.xy();
    const bool up = occupied({at.x, at.y + yOffset});
    const bool down = occupied({at.x, at.y - yOffset});
    const bool left = occupied({at.x - xOffset, at.y});
    const bool right = occupied({at.x + xOffset, at.y});
    // Each occupied side sets one bit: up 1, down 2, left 4, right 8. Neighbours above and to the
    // left give 1 + 4 = 5, which selects upLeft.
    const int pattern = (up ? 1 : 0) | (down ? 2 : 0) | (left ? 4 : 0) | (right ? 8 : 0);

    // A dead end may become the level's one shop; the shop outline must face the same way.
    const bool shopHere = spawnShop && !hasShop && rooms.Shop.size() >= RoomTemplates::kShopEntries;
    GameObject* chosen = nullptr;
    bool shop = false;
    switch (pattern) {
        case 0:
            break;
        case 1:
            // The single equals sign is meant: it records that a shop was chosen, and the same
            // value picks the branch. Cells are visited in walk order with the start first, so the
            // earliest dead end gets the shop.
            if ((shop = shopHere))
                chosen = entry(rooms.Shop, 5);
            else
                chosen = randomEntry(rooms.singleUp);
            break;
        case 2:
            if ((shop = shopHere))
                chosen = entry(rooms.Shop, static_cast<std::size_t>(Random::Range(0, 2)));
            else
                chosen = randomEntry(rooms.singleDown);
            break;
        case 4:
            if ((shop = shopHere))
                chosen = entry(rooms.Shop, static_cast<std::size_t>(Random::Range(2, 4)));
            else
                chosen = randomEntry(rooms.singleLeft);
            break;
        case 8:
            if ((shop = shopHere))
                chosen = entry(rooms.Shop, 4);
            else
                chosen = randomEntry(rooms.singleRight);
            break;
        case 1 | 2:
            chosen = randomEntry(rooms.upDown);
            break;
        case 1 | 4:
            chosen = randomEntry(rooms.upLeft);
            break;
        case 1 | 8:
            chosen = randomEntry(rooms.upRight);
            break;
        case 2 | 4:
            chosen = randomEntry(rooms.downLeft);
            break;
        case 2 | 8:
            chosen = randomEntry(rooms.downRight);
            break;
        case 4 | 8:
            // The corridor outlines face left and right only, so a corridor cell that also has a
            // neighbour above or below falls under another case and gets an ordinary outline.
            if (isCorridor1 && rooms.Corridor.size() >= RoomTemplates::kCorridorEntries) {
                // Up to 7 gives the plain corridor, 7 to 9 the second and above 9 the third,
                // roughly 70, 20 and 10 percent.
                const float r = Random::Range(0.0f, 10.0f);
                chosen = entry(rooms.Corridor, r > 9 ? 2 : r >= 7 ? 1 : 0);
            } else {
                chosen = randomEntry(rooms.leftRight);
            }
            break;
        case 1 | 2 | 4:
            chosen = randomEntry(rooms.upDownLeft);
            break;
        case 1 | 2 | 8:
            chosen = randomEntry(rooms.upDownRight);
            break;
        case 2 | 4 | 8:
            chosen = randomEntry(rooms.downLeftRight);
            break;
        case 1 | 4 | 8:
            chosen = randomEntry(rooms.leftRightUp);
            break;
        // Only 15, all four sides occupied, is left here, and it uses the first template without a
        // draw.
        default:
            chosen = entry(rooms.upDownLeftRight, 0);
            break;
    }

    GameObject* outline = chosen ? Instantiate(chosen, roomPos, transform().rotation()) : nullptr;
    if (!outline) {
        Log::error(kMissingRoom);
        cellOutlines.emplace_back();
        return;
    }
    // Set only once the outline exists, so a shop that could not be created leaves the place open
    // for a later dead end.
    if (shop) hasShop = true;
    generatedOutlines.emplace_back(outline);
    cellOutlines.emplace_back(outline);
}

// Every cell gets its centre, also one whose outline is missing: the end room's centre holds the
// way out, and a level without it could not be finished.
void LevelGeneratorEndless::placeCenters() {
    centers.clear();
    const float rotation = transform().rotation();
    // A marked cell counts as its kind only when that kind has templates. With an empty array the
    // cell falls through to potentialCenters.
    const auto chosenKind = [](const Ref<GameObject>& kindCell, GameObject* cell,
                               const std::vector<Ref<GameObject>>& array) {
        return !array.empty() && kindCell && kindCell.get() == cell;
    };
    // Runs one step more than there are layout cells, because index 0 stands for the start room.
    for (std::size_t i = 0; i <= layoutRoomObjects.size(); ++i) {
        GameObject* cell = i == 0 ? startRoom.get() : layoutRoomObjects[i - 1].get();
        GameObject* outline = i < cellOutlines.size() ? cellOutlines[i].get() : nullptr;
        if (!cell) continue;
        // Drawn for every cell though only the special room reads it, which keeps the number of
        // draws per cell independent of that room. Values 6 to 9 pass the test below, so a special
        // cell gets its own centre in four cases of ten.
        const int s = Random::Range(0, 10);
        GameObject* original = nullptr;
        if (i == 0 && centerStart)
            original = centerStart.get();
        else if (endRoom && endRoom.get() == cell && centerEnd)
            original = centerEnd.get();
        else if (chosenKind(lootRoom, cell, lootRooms))
            original = randomEntry(lootRooms);
        else if (chosenKind(mobRoom, cell, mobRooms))
            original = randomEntry(mobRooms);
        else if (chosenKind(mobRoom2, cell, mobRooms2))
            original = randomEntry(mobRooms2);
        else if (chosenKind(upgradeRoom, cell, upgradeRooms))
            original = randomEntry(upgradeRooms);
        else if (chosenKind(corridorRoom1, cell, corridorRooms))
            original = corridorRooms[0].get();
        else if (chosenKind(buffRoom, cell, timedBuffRooms))
            original = randomEntry(timedBuffRooms);
        else if (chosenKind(specialRoom, cell, specialRooms) && s > 5)
            original = randomEntry(specialRooms);
        else
            original = randomEntry(potentialCenters);

        const Vec3 at = outline ? outline->transform().position() : cell->transform().position();
        GameObject* centre = Instantiate(original, at, rotation);
        if (!centre) continue;
        centers.emplace_back(centre);
        if (RoomCenter* rc = centre->GetComponent<RoomCenter>())
            rc->theRoom = outline ? outline->GetComponent<Room>() : nullptr;
    }
}

// Null means either an unknown name or a kind this level did not mark, such as "buff" when the
// upgrade room was drawn.
GameObject* LevelGeneratorEndless::cellOf(std::string_view kind) const {
    const std::pair<std::string_view, const Ref<GameObject>*> kinds[] = {
        {"end", &endRoom},         {"loot", &lootRoom},         {"mob", &mobRoom},
        {"mob2", &mobRoom2},       {"upgrade", &upgradeRoom},   {"buff", &buffRoom},
        {"special", &specialRoom}, {"corridor", &corridorRoom1}};
    for (const auto& [name, cell] : kinds)
        if (name == kind) return cell->get();
    return nullptr;
}

// The grid spans every cell and a node more on each side; a walk too long for the grid's node
// limit gets coarser nodes instead of rooms off the grid.
void LevelGeneratorEndless::fitPathGrid() {
    PathGrid* grid = Pathfinder ? Pathfinder->GetComponent<PathGrid>() : nullptr;
    if (!grid || !(grid->nodeSize > 0)) return;
    // The bounds start from the start room, which is not in layoutRoomObjects, and grow by half a
    // cell on each side because positions are cell middles. A start at the origin and one cell at
    // x 18, with offsets 18 and 10, span -9 to 27 by -5 to 5. With nodes of 1 unit that is 38 by
    // 12 nodes, centred on (9, 0).
    Vec2 lo = startRoom->transform().position().xy(), hi = lo;
    for (const Ref<GameObject>& cell : layoutRoomObjects) {
        const Vec2 p = cell->transform().position().xy();
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    const Vec2 half{xOffset * 0.5f, yOffset * 0.5f};
    lo = lo - half;
    hi = hi + half;
    float node = grid->nodeSize;
    // Captures node by reference, so each doubling below is seen by the next call. The 2 added is
    // the spare node on each side.
    auto side = [&](float span) { return static_cast<int>(std::ceil(span / node)) + 2; };
    while (side(hi.x - lo.x) > GridGraph::kMaxSide || side(hi.y - lo.y) > GridGraph::kMaxSide ||
           static_cast<long long>(side(hi.x - lo.x)) * side(hi.y - lo.y) > GridGraph::kMaxNodes)
        node *= 2;
    if (node != grid->nodeSize)
        Log::warning("the generated level is larger than the path grid allows: its nodes are " +
                     std::to_string(node) + " units");
    grid->nodeSize = node;
    grid->width = side(hi.x - lo.x);
    grid->depth = side(hi.y - lo.y);
    const Vec2 mid = (lo + hi) * 0.5f;
    Pathfinder->transform().setPosition({mid.x, mid.y, Pathfinder->transform().position().z});
}

MD_REGISTER_COMPONENT(LevelGeneratorEndless)

}  // namespace md
