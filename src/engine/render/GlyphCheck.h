#pragma once
// Which characters of a text no font can draw: the face a label with this font name uses in the
// current locale, and then every fallback the painter would try (Fonts::fallbacks()). What this
// finds is what would show as a missing-glyph box. Spaces and control characters never count.
#include <string>
#include <string_view>
#include <vector>

namespace md::Fonts {

// The code points of `text` no face can show, each once, in order of appearance; a face whose
// file cannot be opened shows nothing. Malformed UTF-8 counts as U+FFFD.
std::vector<char32_t> missingGlyphs(std::string_view fontName, std::string_view text);

// "U+XXXX" for a code point.
std::string codePointName(char32_t cp);

}  // namespace md::Fonts
