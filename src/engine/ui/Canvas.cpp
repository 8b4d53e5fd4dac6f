/*
 * Works out how many screen pixels one canvas unit covers and whether a canvas is the root of its
 * tree, and gives its object a RectTransform if it lacks one.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace md {

MD_REGISTER_COMPONENT(Canvas)

void Canvas::Awake() {
    if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

// Any mode other than "ConstantPixelSize" scales with the screen. For a 1280x720 reference, a
// 2560x720 screen gives logs 1 and 0, so a blend of 0.5 yields 2^0.5, about 1.41.
float Canvas::scaleFor(int w, int h) const {
    if (uiScaleMode == "ConstantPixelSize") return scaleFactor > 0 ? scaleFactor : 1.0f;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || w <= 0 || h <= 0) return 1;
    // Blending in log space keeps the scale symmetric: twice as wide and half as tall cancel out.
    const float logW = std::log2(static_cast<float>(w) / referenceResolution.x);
    const float logH = std::log2(static_cast<float>(h) / referenceResolution.y);
    const float m = matchWidthOrHeight < 0 ? 0 : (matchWidthOrHeight > 1 ? 1 : matchWidthOrHeight);
    return std::exp2(logW + (logH - logW) * m);
}

bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (t->gameObject()->GetComponent<Canvas>()) return false;
    return true;
}

}  // namespace md
