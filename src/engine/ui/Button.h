#pragma once
// A button: a click (the pointer lifts over the button it went down on, or its desktop action
// is pressed) on an interactable, enabled button runs its onClick listeners, after playing its
// click sound (`clickSound`, a clip of assets/sounds/; none when empty). A derived class
// (a fire button that is held) extends OnPointerDown / OnPointerUp after calling the base.
#include <string>

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace md {

class Button : public Selectable {
    MD_COMPONENT(Button, Selectable)
    UiEvent onClick;
    std::string clickSound;
    float clickVolume = 1;

    void OnPointerClick(const PointerEventData& e) override;
    // Clicks it as a pointer would (when interactable and enabled).
    void Press();

    static void describe(ClassBuilder<Button>& b) {
        b.field("onClick", &Button::onClick)
            .field("clickSound", &Button::clickSound)
            .field("clickVolume", &Button::clickVolume);
    }
};

}  // namespace md
