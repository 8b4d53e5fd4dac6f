/*
 * Start makes the one-time random choices, which map to show and where the gun loot lies, and
 * Update then switches the contents and the enemies by the player's distance in each frame. Both
 * go through showWhile, which leaves an object alone when its state already fits.
 */
#include "world/RoomCenter.h"

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "player/PlayerController.h"
#include "world/Room.h"

namespace md {

namespace {

void showWhile(const Ref<GameObject>& handle, bool shown) {
    GameObject* o = handle.get();
    if (o && o->activeSelf() != shown) o->SetActive(shown);
}

}  // namespace

void RoomCenter::describe(ClassBuilder<RoomCenter>& b) {
    b.field("theRoom", &RoomCenter::theRoom)
        .field("Contents", &RoomCenter::Contents)
        .field("Enemies", &RoomCenter::Enemies)
        .field("gunLoot", &RoomCenter::gunLoot)
        .field("maps", &RoomCenter::maps)
        .field("lootPoints1", &RoomCenter::lootPoints1)
        .field("centerPoint", &RoomCenter::centerPoint)
        .field("Distance", &RoomCenter::Distance)
        .field("randomMap", &RoomCenter::randomMap);
}

void RoomCenter::Start() {
    // The chosen map is only switched on; the others keep the state they were placed in.
    if (randomMap && !maps.empty())
        SetActive(maps[Random::Range(0, static_cast<int>(maps.size()))], true);
    if (gunLoot && !lootPoints1.empty()) {
        GameObject* point =
            lootPoints1[Random::Range(0, static_cast<int>(lootPoints1.size()))].get();
        if (point) Instantiate(gunLoot.get(), point->transform().position(), 0);
    }
}

void RoomCenter::Update() {
    PlayerController* player = PlayerController::instance.get();
    if (!player) return;
    const Vec2 at = player->transform().position().xy();
    // With Distance 30, a player 40 units away has the enemies on and the contents off. With
    // Distance 0, at 22 units, it is the other way round.
    if (Distance != 0) {
        GameObject* point = centerPoint.get();
        const float d =
            math::distance((point ? point->transform() : transform()).position().xy(), at);
        showWhile(Contents, d < Distance);
        showWhile(Enemies, d < kFarEnemiesRange);
    } else {
        const float d = math::distance(transform().position().xy(), at);
        showWhile(Contents, d < kContentsRange);
        showWhile(Enemies, d < kEnemiesRange);
    }
}

MD_REGISTER_COMPONENT(RoomCenter)

}  // namespace md
