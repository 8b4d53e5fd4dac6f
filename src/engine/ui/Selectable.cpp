#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"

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
      action(o.action) {}

void Selectable::OnPointerDown(const PointerEventData&) {
    ++pressCount_;
}

void Selectable::OnPointerUp(const PointerEventData&) {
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
    const Color tint = !interactable     ? disabledColor
                       : isPressed()     ? pressedColor
                       : isHighlighted() ? highlightedColor
                                         : normalColor;
    g->setTint(tint);
}

}  // namespace md
