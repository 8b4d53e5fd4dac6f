/*
 * Tracks whether the player stands at the gun rack. Both trigger handlers go through setZone,
 * which changes the prompt, isRack and the HUD's interact button together so that they agree.
 * Objects without the Player tag are ignored on the way in and out.
 */
#include "progression/GunRack.h"

#include "engine/physics/Collider2D.h"
#include "ui/Hud.h"

namespace md {

Ref<GunRack> GunRack::instance;

void GunRack::describe(ClassBuilder<GunRack>& b) {
    b.field("Message", &GunRack::Message)
        .field("isRack", &GunRack::isRack)
        .field("oldSprite", &GunRack::oldSprite)
        .field("newSprite", &GunRack::newSprite);
}

void GunRack::Start() {
    instance = this;
    SetActive(Message, false);
}

void GunRack::setZone(bool inside) {
    SetActive(Message, inside);
    isRack = inside;
    Hud::get().showInteract(inside);
}

void GunRack::OnTriggerEnter2D(Collider2D* other) {
    if (other && other->gameObject()->CompareTag("Player")) setZone(true);
}

void GunRack::OnTriggerExit2D(Collider2D* other) {
    if (other && other->gameObject()->CompareTag("Player")) setZone(false);
}

MD_REGISTER_COMPONENT(GunRack)

}  // namespace md
