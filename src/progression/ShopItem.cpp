#include "progression/ShopItem.h"

#include "engine/core/Engine.h"
#include "progression/PickupManager.h"
#include "ui/Hud.h"

namespace md {

Ref<ShopItem> ShopItem::instance;

void ShopItem::describe(ClassBuilder<ShopItem>& b) {
    b.field("Cost", &ShopItem::Cost)
        .field("isInZone", &ShopItem::isInZone)
        .field("goods", &ShopItem::goods)
        .field("saleEffect", &ShopItem::saleEffect)
        .op("Sold", &ShopItem::Sold);
}

void ShopItem::Start() {
    instance = this;
}

void ShopItem::Sold() {
    const Vec3 at = transform().position();
    Instantiate(goods.get(), {at.x, at.y - kGoodsDrop, at.z});
    Instantiate(saleEffect.get(), at);
    isInZone = false;
    // The player no longer stands at an item: its trigger does not report an exit from an
    // object that is switched off.
    if (PickupManager* pickups = PickupManager::instance.get()) pickups->inShopZone = false;
    Hud::get().showInteract(false);
    gameObject()->SetActive(false);
}

MD_REGISTER_COMPONENT(ShopItem)

}  // namespace md
