#pragma once
// An item a merchant sells (an object tagged "Shop Item"): its price, whether the player stands
// at it, and what a sale hands over. A sale takes the item's object away and leaves its goods
// (a pickup template) where it stood.
#include "engine/core/GameObject.h"

namespace md {

class ShopItem : public Component {
    MD_COMPONENT(ShopItem, Component)
    static Ref<ShopItem> instance;

    int Cost = 10;          // coins at a coin merchant, gems at the gem merchant
    bool isInZone = false;  // the player stands at it (set by the player's trigger)
    Ref<GameObject> goods;  // what the sale hands over, spawned in front of the item
    Ref<GameObject> saleEffect;

    // The goods appear this far below the item, so that the player walks onto them (a pickup
    // that appears under the player waits for the player to step on it again).
    static constexpr float kGoodsDrop = 1.2f;

    static void describe(ClassBuilder<ShopItem>& b);
    void Start() override;
    // The item is sold: its goods appear and its object goes.
    void Sold();
};

}  // namespace md
