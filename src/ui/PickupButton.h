#pragma once
// The HUD's interact button: a press goes to whatever the player stands at. On a gun pickup it
// asks for the gun (unless every slot is full and the default gun is in hand, which is never
// swapped away); at a shop item it asks the merchant for the item (in the camp through the gem
// shop's confirmation); in the camp the gun rack opens the gun log, the locker the character
// menu, the vending machines sell, the grenade bench crafts and a hero's stand asks for the
// change of hero; at the leaderboard it shows the board. In a level, a companion stand in reach
// is asked for its companion.
#include "engine/ui/Button.h"

namespace md {

class PickupButton : public Button {
    MD_COMPONENT(PickupButton, Button)
    static Ref<PickupButton> instance;

    static void describe(ClassBuilder<PickupButton>& b) {
        b.op("Interact", &PickupButton::Interact);
    }
    void Awake() override;
    void Start() override;
    void Interact();
};

}  // namespace md
