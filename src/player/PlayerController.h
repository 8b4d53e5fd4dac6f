#pragma once
// The player's avatar. Only the fields that the level session reads and writes are here yet;
// movement, dash, aiming, guns and the rest of the avatar's behaviour arrive with their own issue.
#include <vector>

#include "engine/core/GameObject.h"

namespace md {

class PlayerController : public Component {
    MD_COMPONENT(PlayerController, Component)
    static Ref<PlayerController> instance;

    Ref<GameObject> mainCam;  // the gameplay camera's object (the camera widget is not built yet)
    bool canMove = true;
    bool isDual = false;
    float buffDuration = 0;
    std::vector<int> Ammo;  // ammunition per gun slot
    int currentGun = 0;
    int bomb1 = 0;
    bool expBuff = false;
    bool isKnockedBack = false;  // pushed back by a hit: the avatar breaks dirt it runs into
    bool isMole = false;         // the mole digs through every tile it touches
    float dashCounter = 0;       // seconds of dash left
    double playTime = 0;         // seconds of the run spent in levels (the story clear time)

    static void describe(ClassBuilder<PlayerController>& b);
    // Registers the avatar and keeps its object alive across scene loads.
    void Awake() override;
};

}  // namespace md
