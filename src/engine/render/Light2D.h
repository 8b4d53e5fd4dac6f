#pragma once
// 2D lights. As soon as any light is on in the world, the cameras draw a darkness layer over the
// world: it starts at the ambient colour (the sum of the "Global" lights; black without one) and
// each "Point" light brightens a disc around itself, fully inside innerRadius and fading out to
// outerRadius. An intensity above 1 widens the fully lit core. The interface is never darkened.
#include <string>

#include "engine/core/Component.h"
#include "engine/render/Tracked.h"

namespace md {

class Light2D : public Component, public Tracked<Light2D> {
    MD_COMPONENT(Light2D, Component)
    // "Point" or "Global".
    std::string lightType = "Point";
    Color color{1, 1, 1, 1};
    float intensity = 1;
    float pointLightInnerRadius = 0;
    float pointLightOuterRadius = 3;

    bool isGlobal() const { return lightType == "Global"; }
    // On in the running world (object active, component enabled).
    bool shining() const;

    static void describe(ClassBuilder<Light2D>& b) {
        b.field("lightType", &Light2D::lightType)
            .field("color", &Light2D::color)
            .field("intensity", &Light2D::intensity)
            .field("pointLightInnerRadius", &Light2D::pointLightInnerRadius)
            .field("pointLightOuterRadius", &Light2D::pointLightOuterRadius);
    }
};

}  // namespace md
