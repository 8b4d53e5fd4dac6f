#pragma once
// An item pickup: health, ammunition and grenades, a shield, the dual-gun buff, the run-long
// artifacts, a key, a grenade type, or the experience and parts bonuses. Walking over it applies
// every kind it carries, in a fixed order; an artifact the player already holds (or a bonus
// already running) is refused and leaves the pickup lying, while anything taken hides the pickup
// and removes it two seconds later (ammunition at once).
#include <vector>

#include "engine/core/GameObject.h"

namespace md {

class Pickups : public Component {
    MD_COMPONENT(Pickups, Component)

    int healAmount = 1;
    int ammoCount = 0;
    int bombCount = 0;
    int shieldCount = 0;
    float waitToBeCollected = 0.1f;
    bool isHealth = false, isAmmo = false, isDual = false, isSpeed = false, isCrit = false,
         isHealthUp = false, isShield = false, isMag = false, isUltCD = false, isMaxGun = false,
         isCritDmg = false, isDmg = false, isDrill = false, isExp = false, isPartsBuff = false,
         isKey = false, isBomb = false;
    bool isKey1 = false, isKey2 = false, isKey3 = false, isKey4 = false;
    Ref<GameObject> statUpMsg;
    Ref<GameObject> theBody;
    Ref<GameObject> upgradeEffect;
    Ref<GameObject> healthEffect;
    std::vector<Ref<GameObject>> bombs;  // grenade types 1 to 3
    int bombCode = 0;
    Ref<GameObject> ammoPickup;

    static constexpr float kDestroyDelay = 2.0f;
    static constexpr float kDualBuffSeconds = 30.0f;
    static constexpr int kGrenadeTopUpLimit = 4;

    static void describe(ClassBuilder<Pickups>& b);
    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void Destroy();  // the delayed removal after a collection

    bool collected() const { return ended_; }

  private:
    bool ended_ = false;
    void endQuietly();
    void endWithMessage();
    void showEffect(const Ref<GameObject>& effect);
};

}  // namespace md
