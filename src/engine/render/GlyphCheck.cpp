/*
 * Finds the characters of a text that a label could not draw. The text is decoded from UTF-8 into
 * distinct code points, which are tested first against the label's own face and then against each
 * fallback. Fonts are opened on demand and stay open in the checker until it is destroyed.
 */
#include "engine/render/GlyphCheck.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <utility>

#include "engine/core/Files.h"
#include "engine/render/Fonts.h"

namespace md::Fonts {
namespace {

// Glyph coverage does not depend on the size; one small size per face is enough.
constexpr int kProbeSize = 16;

// Decodes one code point at i, which must be inside the text, and moves i past it. For C3 A9, the
// lead byte gives 3 and the next adds its low six bits: 3 * 64 + 41 = 0xE9.
char32_t next(std::string_view s, std::size_t& i) {
    const auto b = static_cast<unsigned char>(s[i]);
    const int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + static_cast<std::size_t>(len) > s.size()) {
        // A stray or cut-off sequence uses up one byte, so the caller's loop still advances.
        ++i;
        return 0xFFFD;
    }
    char32_t cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    i += static_cast<std::size_t>(len);
    return cp;
}

}  // namespace

GlyphChecker::GlyphChecker() {
    if (!TTF_WasInit()) ownsInit_ = TTF_Init() == 0;
}

GlyphChecker::~GlyphChecker() {
    // Fonts must be closed before the library shuts down, and it is shut down only if this checker
    // started it.
    for (auto& [key, font] : open_)
        if (font) TTF_CloseFont(static_cast<TTF_Font*>(font));
    if (ownsInit_) TTF_Quit();
}

bool GlyphChecker::shows(const Face* face, char32_t cp) {
    if (!face || !TTF_WasInit()) return false;
    const auto key = std::make_pair(face->file, face->index);
    auto it = open_.find(key);
    if (it == open_.end()) {
        TTF_Font* f = files::isRegularFile(face->file)
                          ? TTF_OpenFontIndex(face->file.c_str(), kProbeSize, face->index)
                          : nullptr;
        // A failed open is stored as null too, so the file is not tried again and every later
        // query for it answers false.
        it = open_.emplace(key, f).first;
    }
    auto* font = static_cast<TTF_Font*>(it->second);
    return font && TTF_GlyphIsProvided32(font, static_cast<Uint32>(cp));
}

std::vector<char32_t> GlyphChecker::missing(std::string_view fontName, std::string_view text) {
    std::vector<char32_t> points;
    for (std::size_t i = 0; i < text.size();) {
        const char32_t cp = next(text, i);
        // Spaces and control characters need no glyph and are skipped.
        if (cp > ' ' && std::find(points.begin(), points.end(), cp) == points.end())
            points.push_back(cp);
    }
    auto lacks = [&](const Face* face) {
        std::vector<char32_t> out;
        for (char32_t cp : points)
            if (!shows(face, cp)) out.push_back(cp);
        return out;
    };
    const Face* own = resolve(fontName);
    std::vector<char32_t> missing = lacks(own);
    if (missing.empty()) return missing;
    // A fallback counts only if it shows the whole text, not just what the first face lacks: for
    // "A日", one with 日 but no A does not help. Otherwise the result lists what the label's own
    // face lacks.
    for (const Face* f : fallbacks())
        if (lacks(f).empty()) return {};
    return missing;
}

std::string codePointName(char32_t cp) {
    char buf[16];
    // Pads to at least four digits: 0x41 gives U+0041, and 0x1F600 gives U+1F600.
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
    return buf;
}

}  // namespace md::Fonts
