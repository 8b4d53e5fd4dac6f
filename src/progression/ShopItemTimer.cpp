#include "progression/ShopItemTimer.h"

namespace md {

void ShopItemTimer::describe(ClassBuilder<ShopItemTimer>& b) {
    b.field("lastBuyTime", &ShopItemTimer::lastBuyTime);
}

MD_REGISTER_COMPONENT(ShopItemTimer)

}  // namespace md
