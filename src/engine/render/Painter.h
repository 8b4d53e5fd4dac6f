#pragma once
// The drawing target the renderers and the interface paint on. The SDL presenter implements it
// (a window or an offscreen surface); everything above it stays free of SDL. Positions are target
// pixels with y down from the top-left corner.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RenderTypes.h"

namespace md {

struct SpriteFrame;

enum class PaintMaterial {
    Normal,
    Flash,     // the sprite's shape in white (times the tint), for hit flashes
    Additive,  // adds its colour to what is behind it (glows, muzzle flashes)
};

// "Default", "Flash" or "Additive"; other names draw as "Default".
PaintMaterial materialNamed(std::string_view name);

struct PaintVertex {
    Vec2 position;
    Color color;
    Vec2 uv;  // 0..1 across the frame (ignored without one)
};

// Buffers a renderer fills with one shape's vertices and indices just before painting it, kept
// so that drawing allocates nothing once warm. One shape at a time: clear, fill, paint.
std::vector<PaintVertex>& paintVertexScratch();
std::vector<int>& paintIndexScratch();

enum class TextAlign {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

struct TextPaint {
    std::uint64_t owner = 0;  // who draws it, so that the rendered text can be cached
    std::string_view text;
    std::string_view font;  // a name from assets/fonts.json; empty: the locale's font
    PixelRect rect;
    float pixelSize = 14;
    float lineSpacing = 1;
    TextAlign alignment = TextAlign::UpperLeft;
    bool wrap = true;        // break lines at the rectangle's width
    bool bestFit = false;    // shrink (down to minPixelSize) until the text fits the rectangle
    float minPixelSize = 1;  // with bestFit; pixelSize is then the largest size tried
    Color color;
};

class Painter {
  public:
    virtual ~Painter() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    // Confines drawing to a rectangle of the target; null gives the whole target back.
    virtual void setClip(const PixelRect* rect) = 0;
    // Fills the clip rectangle (the whole target without one).
    virtual void fill(Color color) = 0;
    // A sprite frame stretched over four corners given in the order top-left, top-right,
    // bottom-right, bottom-left of the frame's pixels. Without a frame: a plain quad.
    virtual void quad(const SpriteFrame* frame, const Vec2 corners[4], Color tint,
                      PaintMaterial material) = 0;
    // Indexed triangles, textured by a frame when one is given.
    virtual void triangles(const SpriteFrame* frame, const PaintVertex* vertices, int vertexCount,
                           const int* indices, int indexCount, PaintMaterial material) = 0;
    // The darkness layer of the clip rectangle: starts at the ambient colour, each light adds its
    // colour with a soft fall-off, and endLightMap multiplies the result over what was drawn.
    virtual void beginLightMap(Color ambient) = 0;
    virtual void radialLight(Vec2 center, float innerRadius, float outerRadius, Color color,
                             float intensity) = 0;
    virtual void endLightMap() = 0;
    virtual void text(const TextPaint& text) = 0;
};

}  // namespace md
