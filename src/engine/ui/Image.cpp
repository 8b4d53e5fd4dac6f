/*
 * Turns an image element into painter geometry. paint picks the frame, then takes one route: the
 * stretched grid of paintSliced, a plain quad, a part of the rectangle, or a fan of triangles for
 * a radial fill. Points are worked out in the element's own units, sent through its Transform to
 * screen pixels and flipped to y down. The partial and sliced routes share the scratch vertex and
 * index buffers, so each clears them before filling them.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/SpriteSheet.h"
#include "engine/render/Sprites.h"
#include "engine/ui/RectTransform.h"

namespace md {

MD_REGISTER_COMPONENT(Image)

namespace {

// Where a ray from the rectangle's centre at angle deg leaves the rectangle.
Vec2 boundaryPoint(const Rect& r, float deg) {
    const Vec2 c{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    const Vec2 d = math::directionFromDeg(deg);
    // The ray leaves through the side it meets first, so t becomes the smaller of the distances to
    // a vertical and a horizontal side. In a 100 x 50 rectangle, 0° gives 50 and 90° gives 25. A
    // direction component near zero is skipped, since that pair of sides is practically never
    // reached.
    float t = 1e30f;
    if (std::fabs(d.x) > 1e-6f) t = std::min(t, (r.width * 0.5f) / std::fabs(d.x));
    if (std::fabs(d.y) > 1e-6f) t = std::min(t, (r.height * 0.5f) / std::fabs(d.y));
    return c + d * t;
}

}  // namespace

void Image::paint(UiPaintContext& ctx) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Rect r = rt->rect();
    if (r.width <= 0 || r.height <= 0) return;
    const std::string& shown = shownSprite();
    const SpriteFrame* frame = shown.empty() ? nullptr : Sprites::find(shown);
    // A named sprite that isn't found draws nothing; only an empty name gives the plain coloured
    // rectangle.
    if (!shown.empty() && !frame) return;
    // A sliced image without a frame or a border falls through and is drawn as a plain quad.
    if (imageType == "Sliced" && frame && sliceBorder > 0) {
        paintSliced(ctx, *frame, r);
        return;
    }
    if (preserveAspect && frame && frame->width > 0 && frame->height > 0) {
        const float aspect = static_cast<float>(frame->width) / static_cast<float>(frame->height);
        // A square frame in a 100 x 50 rectangle compares 2 with 1, so the width drops to 50 and x
        // moves in by 25 to stay centred. Fill amounts below then count on this smaller rectangle.
        if (r.width / r.height > aspect) {
            const float w = r.height * aspect;
            r.x += (r.width - w) * 0.5f;
            r.width = w;
        } else {
            const float h = r.width / aspect;
            r.y += (r.height - h) * 0.5f;
            r.height = h;
        }
    }
    const Affine2 m = transform().localToWorld();
    const Color c = drawColor();
    auto vertex = [&](Vec2 local) {
        // Local y runs up but texture v runs down, hence the 1 minus. Dividing by the whole
        // rectangle makes a partly filled image show the matching part of its frame, not a
        // squeezed copy.
        const Vec2 uv{(local.x - r.x) / r.width, 1 - (local.y - r.y) / r.height};
        return PaintVertex{ctx.toPixels(m.apply(Vec3(local)).xy()), c, uv};
    };
    const bool filled = imageType == "Filled";
    const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    if (filled && amount <= 0) return;
    if (!filled || amount >= 1) {
        Vec2 corners[4] = {ctx.toPixels(m.apply(Vec3(r.x, r.yMax())).xy()),
                           ctx.toPixels(m.apply(Vec3(r.xMax(), r.yMax())).xy()),
                           ctx.toPixels(m.apply(Vec3(r.xMax(), r.y)).xy()),
                           ctx.toPixels(m.apply(Vec3(r.x, r.y)).xy())};
        ctx.painter.quad(frame, corners, c, PaintMaterial::Normal);
        return;
    }
    auto& v = paintVertexScratch();
    auto& idx = paintIndexScratch();
    v.clear();
    idx.clear();
    if (fillMethod == "Radial360") {
        // Degrees counted anticlockwise from the right: bottom, right, top, left. Other fillOrigin
        // values are clamped to these four.
        static const float kStart[4] = {-90, 0, 90, 180};
        const float start = kStart[std::clamp(fillOrigin, 0, 3)];
        const float sweep = amount * 360.0f;
        const float dir = fillClockwise ? -1.0f : 1.0f;
        // Room for both ends of the sweep and at most four corners between them.
        float angles[6];
        int n = 0;
        angles[n++] = 0;
        const Vec2 center{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
        const Vec2 corner[4] = {{r.x, r.y}, {r.xMax(), r.y}, {r.xMax(), r.yMax()}, {r.x, r.yMax()}};
        for (const Vec2& k : corner) {
            // Measures the corner from the start, along the sweep; the added 720 keeps fmod's
            // result from going negative. In a square filled clockwise from the bottom, the
            // bottom-left corner comes at 45° and the top-left at 135°, so an amount of 0.25 (a
            // 90° sweep) takes in only the first.
            float a = (math::angleDeg(k - center) - start) * dir;
            a = std::fmod(a + 720.0f, 360.0f);
            if (a > 0 && a < sweep) angles[n++] = a;
        }
        angles[n++] = sweep;
        // Corners were added in the rectangle's order; the fan needs them in sweep order, or its
        // triangles would cross.
        for (int i = 1; i < n; ++i)
            for (int k = i; k > 0 && angles[k - 1] > angles[k]; --k)
                std::swap(angles[k - 1], angles[k]);
        v.push_back(vertex(center));
        for (int i = 0; i < n; ++i) v.push_back(vertex(boundaryPoint(r, start + dir * angles[i])));
        for (int i = 1; i + 1 < static_cast<int>(v.size()); ++i) {
            idx.push_back(0);
            idx.push_back(i);
            idx.push_back(i + 1);
        }
    } else {
        Rect part = r;
        if (fillMethod == "Vertical") {
            part.height = r.height * amount;
            // Origin 1 fills from the top, or from the right in the other branch; other values
            // keep the bottom or left edge.
            if (fillOrigin == 1) part.y = r.yMax() - part.height;
        } else {
            part.width = r.width * amount;
            if (fillOrigin == 1) part.x = r.xMax() - part.width;
        }
        v.push_back(vertex({part.x, part.yMax()}));
        v.push_back(vertex({part.xMax(), part.yMax()}));
        v.push_back(vertex({part.xMax(), part.y}));
        v.push_back(vertex({part.x, part.y}));
        for (int k : {0, 1, 2, 0, 2, 3}) idx.push_back(k);
    }
    ctx.painter.triangles(frame, v.data(), static_cast<int>(v.size()), idx.data(),
                          static_cast<int>(idx.size()), PaintMaterial::Normal);
}

void Image::paintSliced(UiPaintContext& ctx, const SpriteFrame& frame, const Rect& r) {
    // A 4 x 4 grid of points: the borders keep their size (at most half the rectangle), the
    // middle row and column stretch.
    const float bx = std::min(sliceBorder * sliceScale, r.width * 0.5f);
    const float by = std::min(sliceBorder * sliceScale, r.height * 0.5f);
    // Texture borders are fractions of the frame and ignore sliceScale: a border of 8 in a
    // 32-pixel frame is 0.25, though at scale 4 it takes 32 units of the rectangle.
    const float ux = std::min(0.5f, static_cast<float>(sliceBorder) / frame.width);
    const float uy = std::min(0.5f, static_cast<float>(sliceBorder) / frame.height);
    const float xs[4] = {r.x, r.x + bx, r.xMax() - bx, r.xMax()};
    const float ys[4] = {r.yMax(), r.yMax() - by, r.y + by, r.y};  // top to bottom
    const float us[4] = {0, ux, 1 - ux, 1};
    const float vs[4] = {0, uy, 1 - uy, 1};
    const Affine2 m = transform().localToWorld();
    const Color c = drawColor();
    auto& v = paintVertexScratch();
    auto& idx = paintIndexScratch();
    v.clear();
    idx.clear();
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            v.push_back(
                {ctx.toPixels(m.apply(Vec3(xs[col], ys[row])).xy()), c, {us[col], vs[row]}});
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            const int a = row * 4 + col;
            // Two triangles per cell: a and a + 1 are its upper points, a + 4 and a + 5 those in
            // the row below.
            for (int k : {a, a + 1, a + 5, a, a + 5, a + 4}) idx.push_back(k);
        }
    ctx.painter.triangles(&frame, v.data(), static_cast<int>(v.size()), idx.data(),
                          static_cast<int>(idx.size()), PaintMaterial::Normal);
}

}  // namespace md
