#pragma once
// The player's avatar. Only the fields that the level session reads and writes are here yet;
// movement, dash, aiming, guns and the rest of the avatar's behaviour arrive with their own issue.
#include <vector>

#include "engine/core/GameObject.h"
#include "weapons/Gun.h"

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
    std::vector<Ref<Gun>> availableGuns;  // added for the HUD: the guns carried, by slot
    bool partsBuff = false;               // added for the HUD: the parts bonus is on
    float ultCoolCounter = 0;             // added for the HUD: seconds until the ultimate is ready
    Ref<GameObject> grenadePin;           // added for the HUD: template thrown with a grenade
    Ref<GameObject> Grenade;              // added for the HUD: the grenade's template
    bool isUltActive = false;             // added for the HUD: request to run the ultimate
    int reviveCount = 2;                  // added for the HUD: revives left in the run
    bool confirmAdBuy = false;            // added for the HUD: an ad paid for the merchant's item

    static void describe(ClassBuilder<PlayerController>& b);
    // Registers the avatar and keeps its object alive across scene loads.
    void Awake() override;
};

}  // namespace md
