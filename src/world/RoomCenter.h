#pragma once
// What fills a room: placed by the level generator into an outline. Its contents and its enemies
// are switched on only while the player is near, so a level of many rooms runs only the few
// around the player. A centre may pick one of several maps (layouts of its dirt and props) and
// drops its gun loot at one of its loot points.
#include <vector>

#include "engine/core/GameObject.h"

namespace md {

class Room;

class RoomCenter : public Component {
    MD_COMPONENT(RoomCenter, Component)
    Ref<Room> theRoom;  // the outline it was placed in
    Ref<GameObject> Contents;
    Ref<GameObject> Enemies;
    Ref<GameObject> gunLoot;  // a template
    std::vector<Ref<GameObject>> maps;
    std::vector<Ref<GameObject>> lootPoints1;
    Ref<GameObject> centerPoint;
    float Distance = 0;  // 0: the centre itself and the default ranges
    bool randomMap = false;

    // Ranges used when Distance is 0, and the enemies' range when it is not.
    static constexpr float kContentsRange = 25;
    static constexpr float kEnemiesRange = 20;
    static constexpr float kFarEnemiesRange = 50;

    static void describe(ClassBuilder<RoomCenter>& b);
    void Start() override;
    void Update() override;
};

}  // namespace md
