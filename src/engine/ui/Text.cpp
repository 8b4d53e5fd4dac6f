/*
 * Reads and writes alignments as names, and turns a label into one paint request: its box in
 * pixels, its scaled sizes, its colour and the wording to show. The wording comes from a
 * replaceable lookup asked at each paint, so a changed lookup shows at the next paint without
 * touching the label.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace md {

MD_REGISTER_COMPONENT(Text)

namespace {
// The order must match the numeric values of TextAlign: load casts the index found here, and dump
// indexes with the value.
const char* const kAlignNames[9] = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                    "MiddleLeft", "MiddleCenter", "MiddleRight",
                                    "LowerLeft",  "LowerCenter",  "LowerRight"};
}

bool Codec<TextAlign>::load(TextAlign& out, const Json& j, LoadContext&, std::string& err) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        for (int i = 0; i < 9; ++i)
            if (s == kAlignNames[i]) {
                out = static_cast<TextAlign>(i);
                return true;
            }
        err = "unknown alignment \"" + s + "\" (UpperLeft ... LowerRight)";
        return false;
    }
    // Checked before narrowing to int, where 4294967300 could otherwise turn into 4.
    if (j.is_number_integer() && j.get<long long>() >= 0 && j.get<long long>() <= 8) {
        out = static_cast<TextAlign>(j.get<int>());
        return true;
    }
    err = "expected an alignment name or a number from 0 to 8, got " + j.dump();
    return false;
}

Json Codec<TextAlign>::dump(const TextAlign& v, DumpContext&) {
    return kAlignNames[std::clamp(static_cast<int>(v), 0, 8)];
}

Text::WordingSource& Text::wordingSource() {
    static WordingSource source;
    return source;
}

void Text::setWordingSource(WordingSource source) {
    wordingSource() = std::move(source);
}

void Text::paint(UiPaintContext& ctx) {
    RectTransform* rt = rectTransform();
    if (!rt || text.empty()) return;
    Vec3 c[4];
    rt->GetWorldCorners(c);
    // The corners may be turned or mirrored, so the box is the smallest upright one around all
    // four.
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vec3& p : c) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    // Canvas units to pixels: the element's world scale (the canvas scale and any parent's).
    const float scale = std::fabs(transform().lossyScale().y);
    TextPaint t;
    // Generation in the high half, slot in the low: generation 2, slot 5 gives 0x200000005.
    t.owner = (static_cast<std::uint64_t>(slotGeneration()) << 32) | slotIndex();
    // Text written in the data is English; the selected locale may word it its own way.
    const std::string* wording = wordingSource() ? wordingSource()(text) : nullptr;
    // Only a view: the chosen string must outlive the painter's use of it.
    t.text = wording ? std::string_view(*wording) : std::string_view(text);
    t.font = font;
    const Vec2 topLeft = ctx.toPixels({x0, y1});
    t.rect = {static_cast<int>(std::lround(topLeft.x)), static_cast<int>(std::lround(topLeft.y)),
              static_cast<int>(std::lround(x1 - x0)), static_cast<int>(std::lround(y1 - y0))};
    t.bestFit = resizeTextForBestFit;
    // At scale 1.5, size 24 becomes 36 pixels; best fit from 10 to 40 becomes 15 to 60.
    t.pixelSize = static_cast<float>(resizeTextForBestFit ? resizeTextMaxSize : fontSize) * scale;
    t.minPixelSize = static_cast<float>(resizeTextMinSize) * scale;
    t.lineSpacing = lineSpacing;
    t.alignment = alignment;
    // Any value but "Overflow" wraps, a misspelt one included.
    t.wrap = horizontalOverflow != "Overflow";
    t.color = drawColor();
    ctx.painter.text(t);
}

}  // namespace md
