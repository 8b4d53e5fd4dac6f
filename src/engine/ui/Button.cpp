/*
 * Turns a click, or a direct Press call, into the click sound followed by the onClick listeners,
 * unless the button is disabled or not interactable.
 */
#include "engine/ui/Button.h"

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"

namespace md {

MD_REGISTER_COMPONENT(Button)

void Button::OnPointerClick(const PointerEventData&) {
    Press();
}

void Button::Press() {
    if (!isActiveAndEnabled() || !interactable) return;
    if (!clickSound.empty()) Audio::playOneShot(clickSound, clickVolume);
    onClick.Invoke("button \"" + gameObject()->path() + "\"");
}

}  // namespace md
