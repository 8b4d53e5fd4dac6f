#pragma once
// A gem-merchant item that returns after 24 hours. Only its purchase time, which the profile keeps,
// is here yet; hiding and showing the item arrive with its own issue.
#include <string>

#include "engine/core/GameObject.h"

namespace md {

class ShopItemTimer : public Component {
    MD_COMPONENT(ShopItemTimer, Component)
    std::string lastBuyTime;  // UTC date-and-time text; empty = no running timer

    static void describe(ClassBuilder<ShopItemTimer>& b);
};

}  // namespace md
