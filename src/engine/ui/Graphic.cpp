/*
 * Gives an interface element a RectTransform when it wakes without one, and multiplies the
 * designer's colour by the state tint, channel by channel, for drawing.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace md {

MD_REGISTER_COMPONENT(UIBehaviour)
MD_REGISTER_COMPONENT(Graphic)

void Graphic::Awake() {
    if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

RectTransform* Graphic::rectTransform() const {
    return GetComponent<RectTransform>();
}

Color Graphic::drawColor() const {
    return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a};
}

}  // namespace md
