/*
 * Converts text to bytes and back; input that is not ASCII is replaced, so neither direction
 * reports an error.
 */
#include "engine/core/Ascii.h"

namespace md::ascii {

std::vector<std::uint8_t> encode(std::string_view text) {
    std::vector<std::uint8_t> out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            out.push_back(c);
            continue;
        }
        // One '?' per UTF-8 character, not per byte: skip its continuation bytes.
        out.push_back('?');
        while (i + 1 < text.size() && (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80) ++i;
    }
    return out;
}

std::string decode(const std::vector<std::uint8_t>& bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::uint8_t b : bytes) out += b < 0x80 ? static_cast<char>(b) : '?';
    return out;
}

}  // namespace md::ascii
