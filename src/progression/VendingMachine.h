#pragma once
// The camp's gem vending machines. A sale draws a random gun by rarity from the gun pickup
// templates (regular or premium odds), takes the price in gems and drops the gun beside the
// player; the machine then cools down for 10.2 seconds, or until the UTC date changes, with a
// "00:10" countdown over it. The time of the last sale is kept in the profile so the cooldown
// survives a restart. VendingMachine3 is the second gem machine: the same, with its own profile
// time and spawn offset.
#include <string>

#include "engine/core/DateTime.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "progression/GunDraw.h"

namespace md {

class Collider2D;

class VendingMachine : public Component {
    MD_COMPONENT(VendingMachine, Component)
    static Ref<VendingMachine> instance;

    std::vector<Ref<GameObject>> common, uncommon, unique, legend;
    Ref<GameObject> Message1;  // prompt while the player stands at the machine
    Ref<GameObject> Message2;  // refusal: too few gems, or nothing to sell
    bool canVend = false;
    bool cantVend = false;
    bool inVendZone = false;   // the interact button reads it
    bool isPrem = false;       // premium odds
    std::string lastVendTime;  // UTC time of the last sale; empty = no cooldown
    Ref<Text> coolDown;        // "{0:00}:{1:00}"
    int cost = 50;             // gems
    int minutes = 0, seconds = 0;
    DateTime currentTime, lastTimeClicked;
    TimeSpan span;
    bool checkGunsList = false;

    static constexpr double kCooldownMinutes = 0.17;
    static constexpr float kFillDelay = 2.0f;

    static void describe(ClassBuilder<VendingMachine>& b);
    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnTriggerExit2D(Collider2D* other) override;

    void AddGunsList();
    void buttonClicked();

  protected:
    // What tells the two gem machines apart.
    virtual void registerInstance();
    virtual std::string* profileTime();  // the profile's field of this machine's time
    virtual float spawnOffsetX() const { return isPrem ? 1.3f : -1.3f; }

  private:
    GunRarityLists lists() const;
    void cooldown();
};

}  // namespace md
