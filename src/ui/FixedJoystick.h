#pragma once
// The game's on-screen stick. As the aiming stick (handle range 0.6) it fires while its handle,
// a trigger tagged "Handle", overlaps the trigger on the stick's own image: the image turns red
// and the fire input is held. A touch on the stick jumps the handle there and fires only while
// that overlap lasts; elsewhere a touch waits for the drag. In the camp the overlap never fires.
#include "engine/core/Routine.h"
#include "engine/ui/Joystick.h"

namespace md {

class FixedJoystick : public Joystick {
    MD_COMPONENT(FixedJoystick, Joystick)
    static Ref<FixedJoystick> instance;  // the last created

    bool pressed = false;
    bool canBeTapped = false;
    bool tapped = false;
    Color ogColor{1, 1, 1, 1};  // the stick image's colour at creation

    static void describe(ClassBuilder<FixedJoystick>& b);
    void Awake() override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnTriggerExit2D(Collider2D* other) override;
    Routine tapShoot();

    // The aiming stick is the one whose handle range is exactly 0.6.
    bool isAimingStick() const { return handleRange == 0.6f; }

  private:
    void setImageColor(Color c);
};

}  // namespace md
