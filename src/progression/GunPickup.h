#pragma once
// A gun lying in the world. Standing on it shows its prompt and the interact button; pressing
// the button takes the gun into a free slot, or swaps it for the gun in hand, which drops where
// the player stands as a pickup that keeps its ammunition. A gun the player already holds cannot
// be touched. Taking a locked gun for the first time records it as found in the profile.
#include "engine/core/GameObject.h"

namespace md {

class Gun;
class PickupManager;

class GunPickup : public Component {
    MD_COMPONENT(GunPickup, Component)
    static Ref<GunPickup> instance;  // the one that started last

    Ref<Gun> theGun;
    Ref<PickupManager> Pickups;
    float waitToBeCollected = 0.1f;
    Ref<GameObject> Message;
    Ref<GameObject> UpdatedOre, UpdatedOre2, UpdatedOre3, UpdateManager;
    bool inPickupZone = false;
    bool pickItemUp = false;
    bool isLocked = false;
    bool Uncommon = false, Rare = false, Legend = false;
    int gunCode = 0;
    int gunLvl = 0;
    bool isDropped = false;
    int ammo = 0;
    bool hasSameGun = false;

    static constexpr int kFreshAmmo = 500;
    static constexpr float kExitClearance = 2.0f;
    static constexpr float kExitLift = 3.0f;

    static void describe(ClassBuilder<GunPickup>& b);
    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnTriggerExit2D(Collider2D* other) override;

    void CheckSameGun();
    void IncreaseFR();

  private:
    bool taken_ = false;
    void setZone(bool inside);
    void take();
    Gun* equip();  // a copy of the gun in the player's hand, not yet in a slot
};

}  // namespace md
