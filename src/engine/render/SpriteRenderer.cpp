#include "engine/render/SpriteRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/Painter.h"
#include "engine/render/Sprites.h"

namespace md {

MD_REGISTER_COMPONENT(SpriteRenderer)

const SpriteFrame* SpriteRenderer::frame() const {
    // `sprite` is a public field that animations and scripts rewrite at will, so the cached frame
    // is checked against it (a short compare) rather than trusted.
    const std::uint64_t generation = Sprites::generation();
    if (generation != frameGeneration_ || sprite != frameName_) {
        frame_ = Sprites::find(sprite);
        frameName_ = sprite;
        frameGeneration_ = generation;
    }
    return frame_;
}

bool SpriteRenderer::corners(Vec2 out[4]) const {
    const SpriteFrame* f = frame();
    if (!f || !gameObject()) return false;
    // The pivot is given in pixels from the frame's top-left corner, y down.
    const float left = -f->pivotX / f->ppu;
    const float right = (static_cast<float>(f->width) - f->pivotX) / f->ppu;
    const float top = f->pivotY / f->ppu;
    const float bottom = -(static_cast<float>(f->height) - f->pivotY) / f->ppu;
    const Affine2 m = transform().localToWorld();
    out[0] = m.apply(Vec3(left, top)).xy();
    out[1] = m.apply(Vec3(right, top)).xy();
    out[2] = m.apply(Vec3(right, bottom)).xy();
    out[3] = m.apply(Vec3(left, bottom)).xy();
    return true;
}

bool SpriteRenderer::worldBounds(Bounds2& out) const {
    Vec2 c[4];
    if (!corners(c)) return false;
    out = Bounds2::at(c[0]);
    for (int i = 1; i < 4; ++i) out.include(c[i]);
    return true;
}

void SpriteRenderer::draw(RenderContext& ctx) {
    Vec2 c[4];
    if (!corners(c)) return;
    for (Vec2& p : c) p = ctx.view.toPixels(p);
    ctx.painter.quad(frame(), c, color, materialNamed(material));
}

}  // namespace md
