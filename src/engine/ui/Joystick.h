#pragma once
// An on-screen stick. The finger's offset from the stick's centre, divided by the stick's radius
// (half the background's size), is the input: inside the dead zone it reads zero, beyond the
// edge it is cut to length 1. The handle follows at input × radius × handleRange and springs
// back to the centre on release. A game's own stick type derives from this one and overrides
// OnPointerDown / OnDrag / OnPointerUp, calling the base versions where it wants the standard
// handling. Its desktop action ("move" or "aim") lets keys and pad sticks drive it.
#include <string>

#include "engine/render/Tracked.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBehaviour.h"

namespace md {

class Joystick : public UIBehaviour, public Tracked<Joystick> {
    MD_COMPONENT(Joystick, UIBehaviour)
    Joystick() = default;
    Joystick(const Joystick& o);

    float handleRange = 1;
    float deadZone = 0;
    std::string axisOptions = "Both";  // "Both", "Horizontal" or "Vertical"
    bool snapX = false;
    bool snapY = false;
    Ref<RectTransform> background;  // the object's own rectangle when not set
    Ref<RectTransform> handle;
    std::string action;

    float Horizontal() const;
    float Vertical() const;
    Vec2 Direction() const { return {Horizontal(), Vertical()}; }
    float HandleRange() const { return handleRange; }
    void setHandleRange(float v) { handleRange = v < 0 ? 0 : v; }
    float DeadZone() const { return deadZone; }
    void setDeadZone(float v) { deadZone = v < 0 ? 0 : v; }

    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnDisable() override;
    void Awake() override;
    bool handlesPointer() const override { return true; }

    // The stick's centre on screen (pixels, y up) and its radius in screen pixels.
    Vec2 screenCenter() const;
    Vec2 screenRadius() const;

    static void describe(ClassBuilder<Joystick>& b) {
        b.field("handleRange", &Joystick::handleRange)
            .field("deadZone", &Joystick::deadZone)
            .field("axisOptions", &Joystick::axisOptions)
            .field("snapX", &Joystick::snapX)
            .field("snapY", &Joystick::snapY)
            .field("background", &Joystick::background)
            .field("handle", &Joystick::handle)
            .field("action", &Joystick::action);
    }

  protected:
    // Cuts the input by the dead zone and to length 1, then places the handle.
    virtual void HandleInput(float magnitude, Vec2 normalised, Vec2 radius);
    RectTransform* backgroundRect() const;
    Vec2 input_{};

  private:
    float snap(float value, bool horizontalAxis) const;
};

}  // namespace md
