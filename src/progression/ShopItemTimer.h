#pragma once
// A gem-merchant item that returns 24 hours after it was bought. Its purchase time is kept in the
// profile (the camp's first store item); while the time runs the item, its case and its texts
// are hidden and its colliders off. When the day is over the item comes back, unless the player
// stands within 5 units or bought it in this visit: then it waits for the next visit.
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/GameObject.h"

namespace md {

class ShopItemTimer : public Component {
    MD_COMPONENT(ShopItemTimer, Component)
    static Ref<ShopItemTimer> instance;

    int Cost = 0;
    bool isInZone = false;
    bool timerItem = true;
    std::string lastBuyTime;  // UTC purchase time; empty = available
    Ref<GameObject> itemObject, caseObject;
    std::vector<Ref<GameObject>> texts;
    Ref<GameObject> box1, box2;  // objects whose box colliders are on while available
    DateTime currentTime, lastTimeClicked;
    TimeSpan span;
    bool isBought = false;

    static constexpr double kDayMinutes = 1440;
    static constexpr float kShowDistance = 5;

    static void describe(ClassBuilder<ShopItemTimer>& b);
    void Start() override;
    void Update() override;

  private:
    void show(bool shown);
};

}  // namespace md
