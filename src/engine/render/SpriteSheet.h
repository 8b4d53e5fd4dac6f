#pragma once
// Text pixel-art sprites: a palette of one-character colours, then named frames drawn with those
// characters. The files are reviewed in diffs, so the format is plain text with line-accurate
// errors; turning frames into textures is the renderer's job (this file knows nothing of SDL).
// The format is described in docs/sprites.md.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace md {

struct SpriteFrame {
    std::string name;
    int width = 0;
    int height = 0;
    // width * height * 4 bytes, R G B A, rows from the top. Already multiplied by the frame's
    // scale.
    std::vector<std::uint8_t> pixels;
    // In pixels from the frame's top-left corner (after scaling); the centre when not given.
    float pivotX = 0;
    float pivotY = 0;
    // Pixels per world unit.
    float ppu = 16;
};

class SpriteSheet {
  public:
    // Frames read from one file stay within these bounds, so a typo cannot ask for gigabytes.
    static constexpr int kMaxFrameSide = 1024;
    static constexpr int kMaxScale = 16;
    static constexpr std::size_t kMaxFileBytes = 8u << 20;

    // Reads the text of an included palette file, given the name written after `include`.
    // Returns nullopt with a reason in *error when it cannot.
    using IncludeReader =
        std::function<std::optional<std::string>(const std::string& name, std::string* error)>;

    // Parses sprite text. fileName only labels errors ("<fileName>:<line>: <what>"). Without a
    // reader, an `include` line is an error. On failure returns nullopt and the first error.
    static std::optional<SpriteSheet> parse(std::string_view text, std::string_view fileName,
                                            const IncludeReader& reader, std::string* error);

    // Reads a .sprite file; includes are found next to it (relative to its folder).
    static std::optional<SpriteSheet> load(const std::string& path, std::string* error);

    const std::vector<SpriteFrame>& frames() const { return frames_; }
    // The frame with this exact name, or null.
    const SpriteFrame* find(std::string_view name) const;

  private:
    std::vector<SpriteFrame> frames_;
};

}  // namespace md
