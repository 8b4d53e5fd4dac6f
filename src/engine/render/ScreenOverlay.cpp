/*
 * Paints a transformed unit square as one flat quad cut down to the camera's viewport. Drawing
 * uses the same world box as culling, so a rotated overlay fills its whole upright bounding box.
 */
#include "engine/render/ScreenOverlay.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Painter.h"

namespace md {

MD_REGISTER_COMPONENT(ScreenOverlay)

bool ScreenOverlay::worldBounds(Bounds2& out) const {
    if (!gameObject()) return false;
    const Affine2 m = transform().localToWorld();
    // Growing the box corner by corner keeps min below max under rotation and negative scale.
    out = Bounds2::at(m.apply(Vec3(-0.5f, -0.5f)).xy());
    out.include(m.apply(Vec3(0.5f, -0.5f)).xy());
    out.include(m.apply(Vec3(0.5f, 0.5f)).xy());
    out.include(m.apply(Vec3(-0.5f, 0.5f)).xy());
    return true;
}

void ScreenOverlay::draw(RenderContext& ctx) {
    Bounds2 b;
    if (!worldBounds(b)) return;
    // Clipped to the viewport here, in pixels, so the painter never sees the parts off screen.
    const PixelRect& v = ctx.view.viewport;
    // World y points up and pixel y down, so the top edge comes from the box's largest y.
    const Vec2 topLeft = ctx.view.toPixels({b.min.x, b.max.y});
    const Vec2 bottomRight = ctx.view.toPixels({b.max.x, b.min.y});
    const float x0 = std::max(topLeft.x, static_cast<float>(v.x));
    const float y0 = std::max(topLeft.y, static_cast<float>(v.y));
    const float x1 = std::min(bottomRight.x, static_cast<float>(v.x + v.w));
    const float y1 = std::min(bottomRight.y, static_cast<float>(v.y + v.h));
    if (x1 <= x0 || y1 <= y0) return;
    const Vec2 corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    ctx.painter.quad(nullptr, corners, color, PaintMaterial::Normal);
}

}  // namespace md
