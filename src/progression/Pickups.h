#pragma once
// An item pickup: health, ammunition and grenades, a shield, the dual-gun buff, the run-long
// artifacts, a key, a grenade type, or the experience and parts bonuses. Walking over it applies
// every kind it carries, in a fixed order; an artifact the player already holds (or a bonus
// already running) is refused and leaves the pickup lying, while anything taken hides the pickup
// and removes it two seconds later (ammunition at once). The kinds a pickup carries are read from
// its flags once, when it starts; each kind is taken by its own small function.
#include <cstdint>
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
    struct Taker;  // the player's side of a collection
    struct Kind {
        bool Pickups::*flag;
        void (Pickups::*take)(const Taker&);
    };
    static const Kind kKinds[];  // in the order a pickup carrying several applies them

    bool ended_ = false;
    std::uint32_t kinds_ = 0;  // one bit per entry of kKinds, set at start

    void takeShield(const Taker& t);
    void takeHealth(const Taker& t);
    void takeBandolier(const Taker& t);
    void takeGunStrap(const Taker& t);
    void takeUltCharm(const Taker& t);
    void takeAmmo(const Taker& t);
    void takeDual(const Taker& t);
    void takeSneakers(const Taker& t);
    void takeSilverBullet(const Taker& t);
    void takeHealthUp(const Taker& t);
    void takeCritCharm(const Taker& t);
    void takeDamageCharm(const Taker& t);
    void takeDrill(const Taker& t);
    void takeKey(const Taker& t);
    void takeExpBonus(const Taker& t);
    void takePartsBonus(const Taker& t);
    void takeGrenade(const Taker& t);

    void endQuietly();
    void endWithMessage();
    void showEffect(const Ref<GameObject>& effect);
};

}  // namespace md
