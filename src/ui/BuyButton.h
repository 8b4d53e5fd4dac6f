#pragma once
// The buy button at a coin merchant's item: a click asks the merchant for the item.
#include "engine/ui/Button.h"

namespace md {

class BuyButton : public Button {
    MD_COMPONENT(BuyButton, Button)

    static void describe(ClassBuilder<BuyButton>& b) { b.op("Buy", &BuyButton::Buy); }
    void Start() override;
    void Buy();
};

}  // namespace md
