/*
 * Keeps one shared flag in step with the pointer, letting the base Button handle each event first.
 */
#include "ui/FireButton.h"

namespace md {

Ref<FireButton> FireButton::instance;

void FireButton::Awake() {
    Button::Awake();
    instance = this;
}

void FireButton::OnPointerDown(const PointerEventData& e) {
    Button::OnPointerDown(e);
    pressed = true;
}

void FireButton::OnPointerUp(const PointerEventData& e) {
    Button::OnPointerUp(e);
    pressed = false;
}

MD_REGISTER_COMPONENT(FireButton)

}  // namespace md
