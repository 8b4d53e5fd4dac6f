#pragma once
// A text label: its text in the element's rectangle, in a font of the current locale's set (or a
// named face), a size in canvas units, line spacing, one of nine alignments, wrapping at the
// rectangle's width, and best fit (the largest size up to resizeTextMaxSize, not below
// resizeTextMinSize, at which the text fits). Hiding the label is the component's enabled flag.
#include <functional>
#include <string>
#include <string_view>

#include "engine/render/Painter.h"
#include "engine/ui/Graphic.h"

namespace md {

// Data names an alignment by name ("MiddleCenter") or by its number (0..8).
template <>
struct Codec<TextAlign> {
    static bool load(TextAlign& out, const Json& j, LoadContext& ctx, std::string& err);
    static Json dump(const TextAlign& v, DumpContext& ctx);
};

class Text : public Graphic {
    MD_COMPONENT(Text, Graphic)
    Text() { raycastTarget = false; }

    std::string text;
    std::string font;  // "" (the locale's "Regular"), a role ("Bold") or a face name
    int fontSize = 24;
    float lineSpacing = 1;
    TextAlign alignment = TextAlign::UpperLeft;
    std::string horizontalOverflow = "Wrap";  // "Wrap" or "Overflow"
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;

    void paint(UiPaintContext& ctx) override;

    // Where a label finds the selected language's wording of its text (null: the text as it
    // is). The localization sets it; the text field itself never changes, so the data, the
    // state dump and the game's own comparisons keep the written text.
    using WordingSource = std::function<const std::string*(std::string_view)>;
    static void setWordingSource(WordingSource source);
    static WordingSource& wordingSource();

    static void describe(ClassBuilder<Text>& b) {
        b.field("text", &Text::text)
            .field("font", &Text::font)
            .field("fontSize", &Text::fontSize)
            .field("lineSpacing", &Text::lineSpacing)
            .field("alignment", &Text::alignment)
            .field("horizontalOverflow", &Text::horizontalOverflow)
            .field("resizeTextForBestFit", &Text::resizeTextForBestFit)
            .field("resizeTextMinSize", &Text::resizeTextMinSize)
            .field("resizeTextMaxSize", &Text::resizeTextMaxSize);
    }
};

// Writes a label's text; an empty handle is left alone.
inline void setText(const Ref<Text>& label, const std::string& text) {
    if (Text* t = label.get()) t->text = text;
}

}  // namespace md
