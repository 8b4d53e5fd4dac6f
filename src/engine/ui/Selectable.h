#pragma once
// The base of buttons and sliders: the interactable flag, the state tint of its target graphic
// (normal, highlighted under the mouse, pressed, disabled), and the desktop action that presses
// it from a key or a pad button ("dash", "switch", "defaultGun", "grenade", "ultimate",
// "interact", "pause", "fire"). Pointer hooks are delivered whether or not the element is
// interactable; a click only acts on an interactable one.
#include <string>

#include "engine/render/Tracked.h"
#include "engine/ui/Graphic.h"

namespace md {

class Selectable : public UIBehaviour, public Tracked<Selectable> {
    MD_COMPONENT(Selectable, UIBehaviour)
    Selectable() = default;
    Selectable(const Selectable& o);

    bool interactable = true;
    // The graphic the state tint applies to; the object's own when not set.
    Ref<Graphic> targetGraphic;
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    // "ColorTint" (the colours above) or "SpriteSwap": the target image shows pressedSprite
    // while pressed and disabledSprite while not interactable.
    std::string transition = "ColorTint";
    std::string pressedSprite;
    std::string disabledSprite;
    std::string action;

    bool IsInteractable() const { return interactable; }
    // Held down by some pointer (or key) right now.
    bool isPressed() const { return pressCount_ > 0; }
    bool isHighlighted() const { return hoverCount_ > 0; }

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnPointerEnter(const PointerEventData& e) override;
    void OnPointerExit(const PointerEventData& e) override;
    void OnDisable() override;
    bool handlesPointer() const override { return true; }

    // Shows the current state on the target graphic (the layout pass calls it).
    void updateTint();

    static void describe(ClassBuilder<Selectable>& b) {
        b.field("interactable", &Selectable::interactable)
            .field("targetGraphic", &Selectable::targetGraphic)
            .field("normalColor", &Selectable::normalColor)
            .field("highlightedColor", &Selectable::highlightedColor)
            .field("pressedColor", &Selectable::pressedColor)
            .field("disabledColor", &Selectable::disabledColor)
            .field("transition", &Selectable::transition)
            .field("pressedSprite", &Selectable::pressedSprite)
            .field("disabledSprite", &Selectable::disabledSprite)
            .field("action", &Selectable::action);
    }

  private:
    int pressCount_ = 0;
    int hoverCount_ = 0;
};

}  // namespace md
