#pragma once
// Which characters of a text no font can draw: the face a label with this font name uses in the
// current locale, and then every fallback the painter would try (Fonts::fallbacks()). What this
// finds is what would show as a missing-glyph box. Spaces and control characters never count.
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace md::Fonts {

struct Face;

// Keeps the faces it opened until it goes, so that checking many texts opens each file once.
class GlyphChecker {
  public:
    GlyphChecker();
    ~GlyphChecker();
    GlyphChecker(const GlyphChecker&) = delete;
    GlyphChecker& operator=(const GlyphChecker&) = delete;

    // The code points of `text` the painter would draw as boxes, each once, in order of
    // appearance. As the painter chooses: the label's face when it shows every character, else
    // the first fallback that does, else the label's face with what it lacks. A face whose file
    // cannot be opened shows nothing. Malformed UTF-8 counts as U+FFFD.
    std::vector<char32_t> missing(std::string_view fontName, std::string_view text);

  private:
    bool shows(const Face* face, char32_t cp);
    // The open fonts by file and face (the font library's handles, kept opaque here).
    std::map<std::pair<std::string, int>, void*> open_;
    bool ownsInit_ = false;
};

// "U+XXXX" for a code point.
std::string codePointName(char32_t cp);

}  // namespace md::Fonts
