#pragma once
// Small value types shared by the renderers, the cameras and the interface.
#include <cstdint>

#include "engine/core/Reflection.h"

namespace md {

// A rectangle by its lower-left corner and size (a camera's viewport, normalised 0..1 with y up).
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
    bool operator==(const Rect& o) const {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
    bool operator!=(const Rect& o) const { return !(*this == o); }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    bool contains(Vec2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }

    static void describe(StructBuilder<Rect>& b) {
        b.field("x", &Rect::x)
            .field("y", &Rect::y)
            .field("width", &Rect::width)
            .field("height", &Rect::height);
    }
};

// An axis-aligned box in world units (z ignored).
struct Bounds2 {
    Vec2 min, max;
    bool overlaps(const Bounds2& o) const {
        return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y;
    }
    void include(Vec2 p) {
        if (p.x < min.x) min.x = p.x;
        if (p.y < min.y) min.y = p.y;
        if (p.x > max.x) max.x = p.x;
        if (p.y > max.y) max.y = p.y;
    }
    static Bounds2 at(Vec2 p) { return {p, p}; }
    Vec2 center() const { return (min + max) * 0.5f; }
    Vec2 size() const { return max - min; }
};

// Whole pixels of a render target, y down from the top-left corner.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
};

// A float range for designer values that may vary per particle: a number, or [min, max].
struct Range {
    float min = 0, max = 0;
    constexpr Range() = default;
    constexpr Range(float v) : min(v), max(v) {}  // NOLINT: a single value is a fixed range
    constexpr Range(float a, float b) : min(a), max(b) {}
};

template <>
struct Codec<Range> {
    static bool load(Range& out, const Json& j, LoadContext&, std::string& err) {
        float v[2] = {0, 0};
        if (j.is_number()) {
            out = Range(j.get<float>());
            return true;
        }
        if (!loadFloats(j, v, 2, 2, err)) {
            err = "expected a number or [min, max]";
            return false;
        }
        out = Range(v[0], v[1]);
        return true;
    }
    static Json dump(const Range& v, DumpContext&) {
        if (v.min == v.max) return detail::floatJson(v.min);
        return Json::array({detail::floatJson(v.min), detail::floatJson(v.max)});
    }
};

}  // namespace md
