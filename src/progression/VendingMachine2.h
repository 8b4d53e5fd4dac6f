#pragma once
// The camp's advertisement vending machine: a watched rewarded advertisement draws a random gun
// (regular odds) and drops it beside the player. It gives up to 100 guns, then refuses until 24
// hours have passed since its last vend; the count lives in the settings store ("adCount") and
// the time of the last vend in the profile.
#include <string>

#include "engine/core/DateTime.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "progression/GunDraw.h"

namespace md {

class Collider2D;

class VendingMachine2 : public Component {
    MD_COMPONENT(VendingMachine2, Component)
    static Ref<VendingMachine2> instance;

    std::vector<Ref<GameObject>> common, uncommon, unique, legend;
    Ref<GameObject> Message1;  // prompt
    Ref<GameObject> Message2;  // refusal: the day's vends are used up, or nothing to give
    bool canVend = true;       // designer switch: the machine answers at all
    bool cantVend = false;
    bool inVendZone = false;
    std::string lastVendTime;  // UTC time of the last vend; empty = no running day
    Ref<Text> coolDown;
    int cost = 0;
    int minutes = 0, seconds = 0;
    int adCount = 0;  // vends since the count was last reset
    DateTime currentTime, lastTimeClicked;
    TimeSpan span;
    bool checkGunsList = false;

    static constexpr int kVendsPerDay = 100;
    static constexpr double kDayMinutes = 1440;
    static constexpr float kFillDelay = 2.0f;
    static constexpr float kSpawnOffsetX = -2.0f;
    static constexpr const char* kCountKey = "adCount";
    static constexpr const char* kGunCountKey = "adCountGun";

    static void describe(ClassBuilder<VendingMachine2>& b);
    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnTriggerExit2D(Collider2D* other) override;

    void AddGunsList();
    // Offers the advertisement while vends are left and there is a gun to give.
    void buttonClicked();
    // The advertisement's reward: the gun, counted.
    void PlayAd();
    void AddCount();

  private:
    GunRarityLists lists() const;
    void refuse();
    void saveCount();
};

}  // namespace md
