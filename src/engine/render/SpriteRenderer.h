#pragma once
// Draws one sprite frame at its object's transform. Showing and hiding is the component's enabled
// flag; mirroring is a negative scale on the transform.
#include <string>

#include "engine/core/Component.h"

namespace md {

class SpriteRenderer : public Component {
    MD_COMPONENT(SpriteRenderer, Component)
    // Frame name from the sprite files ("Pistol", "Revolver_Still_0"); empty draws nothing.
    std::string sprite;
    Color color{1, 1, 1, 1};
    // Sorting: layer (by the order of the project's sorting layers), then order, then z.
    std::string sortingLayer = "Default";
    int sortingOrder = 0;
    // "Default", or "Flash" (draws the sprite's shape in white, tinted by color).
    std::string material = "Default";

    static void describe(ClassBuilder<SpriteRenderer>& b) {
        b.field("sprite", &SpriteRenderer::sprite)
            .field("color", &SpriteRenderer::color)
            .field("sortingLayer", &SpriteRenderer::sortingLayer)
            .field("sortingOrder", &SpriteRenderer::sortingOrder)
            .field("material", &SpriteRenderer::material);
    }
};

}  // namespace md
