#pragma once
// The base of interface components that take pointer events (buttons, sliders, sticks, or a
// game's own). A pointer (a finger, the mouse, or a desktop control standing in for a finger)
// belongs to the element it went down on until it lifts: that element gets the down, every drag,
// the up, and a click when the pointer lifts over it.
#include "engine/core/Component.h"

namespace md {

struct PointerEventData {
    int pointerId = 0;   // finger id; the mouse is -1; desktop stand-ins are -100 and below
    Vec2 position;       // screen pixels, y up from the bottom-left corner
    Vec2 delta;          // since the last event of this pointer
    Vec2 pressPosition;  // where it went down
};

class UIBehaviour : public Component {
    MD_COMPONENT(UIBehaviour, Component)
    // Pointer hooks. A derived class that extends one calls the base version first.
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnPointerClick(const PointerEventData&) {}
    virtual void OnPointerEnter(const PointerEventData&) {}
    virtual void OnPointerExit(const PointerEventData&) {}

    // True for components that take pointers (the hit element's nearest such ancestor does).
    virtual bool handlesPointer() const { return false; }

    // Fingers only: the mouse passes through to the game (to aim and fire), for on-screen
    // controls whose actions the desktop has keys for.
    bool touchOnly = false;

    static void describe(ClassBuilder<UIBehaviour>& b) {
        b.field("touchOnly", &UIBehaviour::touchOnly);
    }
};

}  // namespace md
