/*
 * Counts the pointers pressing and hovering over an element and turns its state into the look of
 * its graphic. The pointer hooks only change the counters; updateTint applies the result as a
 * colour tint or a swapped sprite, and a disabled element is reset and repainted at once.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

namespace md {

MD_REGISTER_COMPONENT(Selectable)

Selectable::Selectable(const Selectable& o)
    : UIBehaviour(o),
      Tracked<Selectable>(o),
      interactable(o.interactable),
      targetGraphic(o.targetGraphic),
      normalColor(o.normalColor),
      highlightedColor(o.highlightedColor),
      pressedColor(o.pressedColor),
      disabledColor(o.disabledColor),
      transition(o.transition),
      pressedSprite(o.pressedSprite),
      disabledSprite(o.disabledSprite),
      action(o.action) {}

void Selectable::OnPointerDown(const PointerEventData&) {
    ++pressCount_;
}

void Selectable::OnPointerUp(const PointerEventData&) {
    // An up can arrive after OnDisable has cleared the count; going below zero would swallow the
    // next press.
    if (pressCount_ > 0) --pressCount_;
}

void Selectable::OnPointerEnter(const PointerEventData&) {
    ++hoverCount_;
}

void Selectable::OnPointerExit(const PointerEventData&) {
    if (hoverCount_ > 0) --hoverCount_;
}

void Selectable::OnDisable() {
    pressCount_ = 0;
    hoverCount_ = 0;
    updateTint();
}

void Selectable::updateTint() {
    Graphic* g = targetGraphic.get();
    if (!g && gameObject()) g = GetComponent<Graphic>();
    if (!g) return;
    if (transition == "SpriteSwap") {
        // Clears any tint left from the colour transition, as here the sprite shows the state.
        g->setTint(Color::white());
        if (auto* image = dynamic_cast<Image*>(g)) {
            static const std::string kNone;
            // A non-interactable element without a disabledSprite still follows the press; an
            // empty pressedSprite leaves the image's own sprite.
            image->setOverrideSprite(!interactable && !disabledSprite.empty() ? disabledSprite
                                     : isPressed()                            ? pressedSprite
                                                                              : kNone);
        }
        return;
    }
    // The first match wins: disabled hides pressed, and pressed hides highlighted.
    const Color tint = !interactable     ? disabledColor
                       : isPressed()     ? pressedColor
                       : isHighlighted() ? highlightedColor
                                         : normalColor;
    g->setTint(tint);
}

}  // namespace md
