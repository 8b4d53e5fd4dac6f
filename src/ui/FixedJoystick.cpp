/*
 * Links the aiming stick's trigger contacts to the shared FireButton. Entering the firing zone
 * sets the fire flag, allows taps and reddens the image; leaving it undoes all three. Pointer
 * touches only add a shot while taps are allowed, and other sticks ignore these steps.
 */
#include "ui/FixedJoystick.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/Image.h"
#include "run/LevelManager.h"
#include "ui/FireButton.h"

namespace md {

Ref<FixedJoystick> FixedJoystick::instance;

namespace {
void setFire(bool on) {
    if (FireButton* f = FireButton::instance.get()) f->pressed = on;
}
bool isHandle(Collider2D* other) {
    return other && other->gameObject()->CompareTag("Handle");
}
}  // namespace

void FixedJoystick::describe(ClassBuilder<FixedJoystick>& b) {
    b.field("pressed", &FixedJoystick::pressed)
        .field("canBeTapped", &FixedJoystick::canBeTapped)
        .field("tapped", &FixedJoystick::tapped)
        .field("ogColor", &FixedJoystick::ogColor)
        .op("tapShoot", &FixedJoystick::tapShoot);
}

void FixedJoystick::Awake() {
    Joystick::Awake();
    instance = this;
    canBeTapped = false;
    // Taken before any contact can tint the image, since OnTriggerExit2D paints this colour back.
    if (Image* image = GetComponent<Image>()) ogColor = image->color;
}

void FixedJoystick::setImageColor(Color c) {
    if (Image* image = GetComponent<Image>()) image->color = c;
}

void FixedJoystick::OnPointerDown(const PointerEventData& e) {
    // Only a touch inside the firing overlap jumps the handle and fires; any other touch leaves
    // the stick to the drag that follows.
    if (!isAimingStick() || !canBeTapped) return;
    OnDrag(e);
    setFire(true);
    StartCoroutine(tapShoot(), "tapShoot");
}

void FixedJoystick::OnPointerUp(const PointerEventData& e) {
    // Does not release the fire flag itself; that happens in OnTriggerExit2D when the handle
    // leaves the zone.
    Joystick::OnPointerUp(e);
}

// Raises tapped for a tenth of a second, then lets it drop; the fire flag is not touched here.
Routine FixedJoystick::tapShoot() {
    tapped = true;
    co_await Wait(0.1);
    tapped = false;
}

void FixedJoystick::OnTriggerEnter2D(Collider2D* other) {
    LevelManager* session = LevelManager::instance.get();
    // In the camp nothing is armed, so canBeTapped stays false and OnPointerDown does not fire
    // either.
    if (session && session->isCamp) return;
    if (!isHandle(other) || !isAimingStick()) return;
    StartCoroutine(tapShoot(), "tapShoot");
    setFire(true);
    canBeTapped = true;
    setImageColor({1, 0, 0, 1});
}

void FixedJoystick::OnTriggerExit2D(Collider2D* other) {
    if (!isHandle(other) || !isAimingStick()) return;
    setFire(false);
    canBeTapped = false;
    setImageColor(ogColor);
}

MD_REGISTER_COMPONENT(FixedJoystick)

}  // namespace md
