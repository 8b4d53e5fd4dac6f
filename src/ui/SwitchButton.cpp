/*
 * Both buttons work alike: Awake runs the base hook and publishes the instance, Start adds the
 * click listener, and Switch raises one flag on the player, changeGun or changeDefaultGun, without
 * touching the guns itself. When there is no player, the click has no effect.
 */
#include "ui/SwitchButton.h"

#include "player/PlayerController.h"

namespace md {

Ref<SwitchButton> SwitchButton::instance;
Ref<SwitchToDefaultButton> SwitchToDefaultButton::instance;

void SwitchButton::Awake() {
    Button::Awake();
    instance = this;
}

void SwitchButton::Start() {
    Ref<SwitchButton> self(this);
    onClick.AddListener([self] {
        if (SwitchButton* b = self.get()) b->Switch();
    });
}

void SwitchButton::Switch() {
    if (PlayerController* p = PlayerController::instance.get()) p->changeGun = true;
}

void SwitchToDefaultButton::Awake() {
    Button::Awake();
    instance = this;
}

void SwitchToDefaultButton::Start() {
    Ref<SwitchToDefaultButton> self(this);
    onClick.AddListener([self] {
        if (SwitchToDefaultButton* b = self.get()) b->Switch();
    });
}

void SwitchToDefaultButton::Switch() {
    if (PlayerController* p = PlayerController::instance.get()) p->changeDefaultGun = true;
}

MD_REGISTER_COMPONENT(SwitchButton)
MD_REGISTER_COMPONENT(SwitchToDefaultButton)

}  // namespace md
