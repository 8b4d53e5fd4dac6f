#pragma once
// Draws one sprite frame at its object's transform. Showing and hiding is the component's enabled
// flag; mirroring is a negative scale on the transform.
#include <string>

#include "engine/render/Renderer.h"

namespace md {

struct SpriteFrame;

class SpriteRenderer : public Renderer {
    MD_COMPONENT(SpriteRenderer, Renderer)
    // Frame name from the sprite files ("Pistol", "Revolver_Still_0"); empty draws nothing.
    std::string sprite;
    // Tint, alpha included.
    Color color{1, 1, 1, 1};
    // "Default", "Flash" (the sprite's shape in white, tinted by color) or "Additive".
    std::string material = "Default";

    // The frame currently named by `sprite` (null when empty or unknown).
    const SpriteFrame* frame() const;

    bool worldBounds(Bounds2& out) const override;
    void draw(RenderContext& ctx) override;

    static void describe(ClassBuilder<SpriteRenderer>& b) {
        b.field("sprite", &SpriteRenderer::sprite)
            .field("color", &SpriteRenderer::color)
            .field("material", &SpriteRenderer::material);
    }

  private:
    // Corners of the frame in world space: top-left, top-right, bottom-right, bottom-left.
    bool corners(Vec2 out[4]) const;
};

}  // namespace md
