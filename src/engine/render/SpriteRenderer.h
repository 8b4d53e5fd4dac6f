#pragma once
// Draws one sprite frame at its object's transform. Showing and hiding is the component's enabled
// flag; mirroring is a negative scale on the transform.
#include <cstdint>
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
    // The frame last looked up, and for which name and sprite library: culling asks for the
    // frame of every renderer every frame, and a by-name look-up each time is most of that cost.
    mutable const SpriteFrame* frame_ = nullptr;
    mutable std::string frameName_;
    mutable std::uint64_t frameGeneration_ = 0;

    // Corners of the frame in world space: top-left, top-right, bottom-right, bottom-left.
    bool corners(Vec2 out[4]) const;
};

}  // namespace md
