#pragma once
// The HUD's interact button: a press goes to whatever the player stands at. On a gun pickup it
// asks for the gun (unless every slot is full and the default gun is in hand, which is never
// swapped away); at a shop item in a level it asks the merchant for the item; at the camp's
// locker it opens the character menu; at the leaderboard it shows the board; at a hero's stand
// in the camp it asks for the change of hero. In a level, a companion stand in reach is asked
// for its companion.
//
// The camp's rack, machines and bench answer the button once they are built; until then a press
// there does nothing.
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
