/*
 * Turns a click into the player controller's buyItem flag; without a player the click does
 * nothing.
 */
#include "ui/BuyButton.h"

#include "player/PlayerController.h"

namespace md {

void BuyButton::Start() {
    Ref<BuyButton> self(this);
    onClick.AddListener([self] {
        if (BuyButton* b = self.get()) b->Buy();
    });
}

void BuyButton::Buy() {
    if (PlayerController* p = PlayerController::instance.get()) p->buyItem = true;
}

MD_REGISTER_COMPONENT(BuyButton)

}  // namespace md
