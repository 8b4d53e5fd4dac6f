#pragma once
// The scene's registry of gun pickup templates and the player's interaction zones: whether the
// player stands on a gun pickup or at a shop item, and the interact button's request to take the
// gun. Without a list of its own it takes every template under "prefabs/Items/Weapon Pickups/".
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace md {

class PickupManager : public Component {
    MD_COMPONENT(PickupManager, Component)
    static Ref<PickupManager> instance;

    std::vector<Ref<GameObject>> gunPickups;
    bool pickItemUp = false;
    bool inGunZone = false;
    bool inShopZone = false;
    Ref<GameObject> pickupSpawn1;  // where crafted and vended guns appear in the camp
    Ref<GameObject> spawnEffect;

    static constexpr const char* kGunPickupFolder = "prefabs/Items/Weapon Pickups/";
    static void setUpLayers();

    static void describe(ClassBuilder<PickupManager>& b);
    void Start() override;

    // The gun pickup template named `weaponName`: from the list, else from the template folder;
    // nullptr when there is none.
    GameObject* gunPickupFor(const std::string& weaponName);
};

}  // namespace md
