/*
 * Turns a text description of pixel-art frames into RGBA images. Parser::run() walks the text line
 * by line and is in one of three states: top level, inside a palette block, or inside an open
 * frame. Palette lines fill a table indexed by character, and frame lines gather rows of such
 * characters, which endFrame() converts into scaled pixels. The palette must therefore define a
 * character before a row uses it. The first error stops the parse, and its message travels back
 * through parse() with file name and line number.
 */
#include "engine/render/SpriteSheet.h"

#include <array>
#include <charconv>
#include <cmath>
#include <unordered_map>

#include "engine/core/Files.h"

namespace md {
namespace {

// Pixels across all frames of one sheet after scaling: 64 MB of RGBA at most.
constexpr std::size_t kMaxSheetPixels = 16u << 20;

// The default is fully transparent black, which is also what the word "transparent" yields.
struct Colour {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
};

struct PaletteEntry {
    bool defined = false;
    Colour colour;
    // Which source (this file, or one included file) set it, so that a char defined twice in one
    // place is reported while a file may still recolour an entry of a shared palette.
    int source = -1;
    int line = 0;
};

using Palette = std::array<PaletteEntry, 128>;

// '\r' counts as blank, so files with Windows line endings give the same tokens.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// The tokens are views into the line, so they hold only while the underlying text lives. None of
// them is empty, which is why callers may use front() and [0] on a token unchecked.
std::vector<std::string_view> tokenize(std::string_view line) {
    std::vector<std::string_view> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isBlank(line[i])) ++i;
        std::size_t start = i;
        while (i < line.size() && !isBlank(line[i])) ++i;
        if (i > start) tokens.push_back(line.substr(start, i - start));
    }
    return tokens;
}

// A comment is a token starting with '#'; it runs to the end of the line. The colour of a palette
// entry ("k #1b1b2a") also starts with '#', so the caller says which token to spare.
void dropComment(std::vector<std::string_view>& tokens, std::size_t spare) {
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (i != spare && tokens[i].front() == '#') {
            tokens.resize(i);
            return;
        }
    }
}

// A palette character: printable ASCII except '#', which starts comments and colours.
bool isPaletteChar(char c) {
    return c > ' ' && c < 127 && c != '#';
}

// Inside a palette block a line that starts with a lone character is an entry; keywords are words.
bool isPaletteEntryLine(const std::vector<std::string_view>& tokens) {
    return tokens[0].size() == 1;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Accepts "transparent", #rrggbb or #rrggbbaa. Without the last pair alpha stays 255, so "#1b1b2a"
// becomes 27, 27, 42, 255.
std::optional<Colour> parseColour(std::string_view text) {
    if (text == "transparent") return Colour{};
    if (text.size() != 7 && text.size() != 9) return std::nullopt;
    if (text[0] != '#') return std::nullopt;
    std::uint8_t bytes[4] = {0, 0, 0, 255};
    // Seven characters give i = 0 to 2 and nine give 0 to 3, so bytes is not overrun.
    for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        int hi = hexDigit(text[1 + i * 2]);
        int lo = hexDigit(text[2 + i * 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        bytes[i] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    return Colour{bytes[0], bytes[1], bytes[2], bytes[3]};
}

// The whole token must be a number: "16px" fails because parsing stops before the end.
std::optional<float> parseFloat(std::string_view text) {
    float value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    // from_chars also accepts "inf" and "nan", which would spoil later size and pivot arithmetic.
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

// Fails on trailing characters, as in "2.0", and on values that do not fit an int.
std::optional<int> parseInt(std::string_view text) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string inQuotes(std::string_view s) {
    return "'" + std::string(s) + "'";
}

// Walks a text line by line, keeping the number of the current line for messages.
class Lines {
  public:
    explicit Lines(std::string_view text) : text_(text) {}
    bool next(std::string_view& line) {
        // The test is > and not >=, because pos_ equal to the size still stands for a last, empty
        // line. For "a\nb" pos_ goes 0, 2, 4, and 4 is past the size of 3.
        if (pos_ > text_.size()) return false;
        std::size_t nl = text_.find('\n', pos_);
        if (nl == std::string_view::npos) nl = text_.size();
        line = text_.substr(pos_, nl - pos_);
        pos_ = nl + 1;
        ++number_;
        return true;
    }
    int number() const { return number_; }

  private:
    std::string_view text_;
    std::size_t pos_ = 0;
    int number_ = 0;
};

// Holds the state of a single parse: palette, current ppu, open frame and finished names. Methods
// returning bool give false after storing a message in error_, and callers pass that false
// straight up.
class Parser {
  public:
    Parser(std::string_view fileName, const SpriteSheet::IncludeReader& reader)
        : fileName_(fileName), reader_(reader) {}

    bool run(std::string_view text, std::vector<SpriteFrame>& frames) {
        Lines lines(text);
        std::string_view line;
        bool inPalette = false;
        while (lines.next(line)) {
            line_ = lines.number();
            auto tokens = tokenize(line);
            if (tokens.empty() || tokens[0].front() == '#') continue;
            // An open frame claims the line before any keyword is looked at, so a pixel row that
            // happens to spell "ppu" or "palette" is still a row.
            if (frame_) {
                if (!frameLine(tokens, frames)) return false;
                continue;
            }
            if (inPalette && isPaletteEntryLine(tokens)) {
                if (!paletteEntry(tokens, kOwnSource, fileName_, line_)) return false;
                continue;
            }
            // Any other directive closes the palette block; blank and comment lines were skipped
            // above and leave it open.
            inPalette = false;
            dropComment(tokens, std::string_view::npos);
            if (tokens.empty()) continue;
            std::string_view word = tokens[0];
            if (word == "palette") {
                if (!expectArgs(tokens, 0)) return false;
                inPalette = true;
            } else if (word == "include") {
                if (!expectArgs(tokens, 1)) return false;
                if (!include(std::string(tokens[1]))) return false;
            } else if (word == "ppu") {
                if (!expectArgs(tokens, 1)) return false;
                auto value = parseFloat(tokens[1]);
                if (!value || *value <= 0)
                    return fail("ppu must be a positive number, not " + inQuotes(tokens[1]));
                // Holds for the frames that follow, until the next ppu line; frames already
                // finished keep their own value.
                ppu_ = *value;
            } else if (word == "frame") {
                if (!expectArgs(tokens, 1)) return false;
                if (!startFrame(tokens[1])) return false;
            } else {
                return fail("unknown directive " + inQuotes(word) +
                            " (expected palette, include, ppu or frame)");
            }
        }
        if (frame_) {
            // The text ran out inside a frame, so the message points at the line where the frame
            // began, not at the last line.
            line_ = frame_->startLine;
            return fail("frame " + inQuotes(frame_->name) + " has no 'end'");
        }
        return true;
    }

    const std::string& error() const { return error_; }

  private:
    // The file's own entries use 0; includes are numbered from 1.
    static constexpr int kOwnSource = 0;

    // A frame between its "frame" and "end" lines. Rows are kept as characters, since the final
    // size is known only once all of them are in.
    struct OpenFrame {
        std::string name;
        int startLine = 0;
        int scale = 1;
        // In pixels before scaling; endFrame() multiplies it by the scale.
        std::optional<std::pair<float, float>> pivot;
        // A separate flag, because an explicit "scale 1" looks the same as the default.
        bool scaleGiven = false;
        std::vector<std::string> rows;
        int firstRowLine = 0;
    };

    // Returns false so that callers can write "return fail(...)".
    bool fail(const std::string& what) { return failAt(fileName_, line_, what); }

    bool failAt(std::string_view file, int line, const std::string& what) {
        error_ = std::string(file) + ":" + std::to_string(line) + ": " + what;
        return false;
    }

    // The keyword itself is a token, hence count + 1.
    bool expectArgs(const std::vector<std::string_view>& tokens, std::size_t count) {
        if (tokens.size() == count + 1) return true;
        std::string want = count == 0 ? "nothing" : std::to_string(count) + " value(s)";
        return fail(inQuotes(tokens[0]) + " takes " + want + ", got " +
                    std::to_string(tokens.size() - 1));
    }

    // Serves both the file's own palette and included ones. File and line are passed in because
    // fail() would name the including file rather than the one that holds the entry.
    bool paletteEntry(std::vector<std::string_view> tokens, int source, std::string_view file,
                      int line) {
        // Token 1 is spared as the colour: "k #1b1b2a # dark" is cut to two tokens.
        dropComment(tokens, 1);
        if (!isPaletteChar(tokens[0][0])) {
            return failAt(file, line, inQuotes(tokens[0]) + " cannot be a palette character");
        }
        if (tokens.size() != 2) {
            return failAt(file, line, "a palette entry is one character and one colour");
        }
        auto colour = parseColour(tokens[1]);
        if (!colour) {
            return failAt(file, line,
                          "bad colour " + inQuotes(tokens[1]) +
                              " (expected #rrggbb, #rrggbbaa or transparent)");
        }
        // isPaletteChar() has limited the character to 33 to 126, within the 128 entries.
        auto& entry = palette_[static_cast<unsigned char>(tokens[0][0])];
        if (entry.defined && entry.source == source) {
            return failAt(file, line,
                          inQuotes(tokens[0]) + " is already in the palette (line " +
                              std::to_string(entry.line) + ")");
        }
        // An entry from another source is overwritten, so the later one wins. Finished frames do
        // not change, since their colours were already copied into pixels.
        entry = {true, *colour, source, line};
        return true;
    }

    // Palette files hold palette entries and comments only.
    bool include(const std::string& name) {
        // An empty reader means that this parse does not support includes.
        if (!reader_) return fail("cannot include " + inQuotes(name) + " here");
        std::string why;
        auto text = reader_(name, &why);
        if (!text) return fail("cannot include " + inQuotes(name) + ": " + why);
        // Each include gets a new number, even for a file included before, so a repeated include
        // overwrites entries instead of reporting duplicates.
        int source = ++includes_;
        Lines lines(*text);
        std::string_view line;
        while (lines.next(line)) {
            auto tokens = tokenize(line);
            if (tokens.empty() || tokens[0].front() == '#') continue;
            if (!isPaletteEntryLine(tokens)) {
                return failAt(name, lines.number(),
                              "expected a palette entry (a character and a colour)");
            }
            if (!paletteEntry(tokens, source, name, lines.number())) return false;
        }
        return true;
    }

    // names_ holds finished frames only. That is enough to catch duplicates, as frameLine()
    // refuses a new frame while one is open.
    bool startFrame(std::string_view name) {
        auto seen = names_.find(std::string(name));
        if (seen != names_.end()) {
            return fail("frame " + inQuotes(name) + " is already defined (line " +
                        std::to_string(seen->second) + ")");
        }
        frame_ = OpenFrame{};
        frame_->name = std::string(name);
        frame_->startLine = line_;
        return true;
    }

    bool frameLine(std::vector<std::string_view>& tokens, std::vector<SpriteFrame>& frames) {
        dropComment(tokens, std::string_view::npos);
        if (tokens.empty()) return true;
        std::string_view word = tokens[0];
        // Rows contain no blanks, so a lone token is a row or "end". "end" closes the frame even
        // when e, n and d are all palette characters.
        if (tokens.size() == 1) {
            if (word == "end") return endFrame(frames);
            return row(word);
        }
        if (word == "frame") {
            return fail("expected 'end' of frame " + inQuotes(frame_->name) + " (line " +
                        std::to_string(frame_->startLine) + ") before a new frame");
        }
        if (word != "pivot" && word != "scale") {
            return fail("expected a pixel row, pivot, scale or end in frame " +
                        inQuotes(frame_->name) + ", got " + inQuotes(word));
        }
        if (!frame_->rows.empty()) return fail(inQuotes(word) + " must come before the pixel rows");
        if (word == "pivot") {
            if (!expectArgs(tokens, 2)) return false;
            if (frame_->pivot) return fail("pivot given twice");
            auto x = parseFloat(tokens[1]);
            auto y = parseFloat(tokens[2]);
            if (!x || !y) return fail("pivot takes two numbers (x y in pixels)");
            frame_->pivot = std::make_pair(*x, *y);
            return true;
        }
        if (!expectArgs(tokens, 1)) return false;
        if (frame_->scaleGiven) return fail("scale given twice");
        auto scale = parseInt(tokens[1]);
        if (!scale || *scale < 1 || *scale > SpriteSheet::kMaxScale) {
            return fail("scale must be a whole number from 1 to " +
                        std::to_string(SpriteSheet::kMaxScale) + ", not " + inQuotes(tokens[1]));
        }
        frame_->scale = *scale;
        frame_->scaleGiven = true;
        return true;
    }

    // The first row sets the width that the others must match.
    bool row(std::string_view text) {
        auto& f = *frame_;
        if (!f.rows.empty() && text.size() != f.rows.front().size()) {
            return fail("row is " + std::to_string(text.size()) + " pixels wide, expected " +
                        std::to_string(f.rows.front().size()) + " like the first row of frame " +
                        inQuotes(f.name) + " (line " + std::to_string(f.firstRowLine) + ")");
        }
        // Checked here and not in endFrame(), while line_ still points at the row. The palette
        // cannot change inside a frame, so endFrame() can look the characters up without checking
        // again.
        for (std::size_t i = 0; i < text.size(); ++i) {
            unsigned char c = static_cast<unsigned char>(text[i]);
            if (c >= palette_.size() || !palette_[c].defined) {
                // Bytes outside printable ASCII are shown by number: the first byte of a UTF-8 "é"
                // reads as "byte 195".
                std::string shown = c >= 32 && c < 127 ? inQuotes(std::string(1, text[i]))
                                                       : "byte " + std::to_string(c);
                return fail(shown + " at column " + std::to_string(i + 1) +
                            " is not in the palette");
            }
        }
        if (f.rows.empty()) f.firstRowLine = line_;
        f.rows.emplace_back(text);
        return true;
    }

    // Checks the sizes, expands the rows into RGBA and closes the frame. Eight characters by three
    // rows at scale 2 give an image of 16x6.
    bool endFrame(std::vector<SpriteFrame>& frames) {
        auto& f = *frame_;
        if (f.rows.empty()) return fail("frame " + inQuotes(f.name) + " has no pixel rows");
        const std::size_t width = f.rows.front().size() * f.scale;
        const std::size_t height = f.rows.size() * f.scale;
        if (width > SpriteSheet::kMaxFrameSide || height > SpriteSheet::kMaxFrameSide) {
            return fail("frame " + inQuotes(f.name) + " is " + std::to_string(width) + "x" +
                        std::to_string(height) + " after scaling, more than " +
                        std::to_string(SpriteSheet::kMaxFrameSide) + " on a side");
        }
        // A running total over the whole sheet. Each side was limited just above, so the product
        // is bounded before it is added.
        sheetPixels_ += width * height;
        if (sheetPixels_ > kMaxSheetPixels) {
            return fail("the frames hold more than " + std::to_string(kMaxSheetPixels) +
                        " pixels after scaling");
        }
        SpriteFrame out;
        out.name = f.name;
        out.width = static_cast<int>(width);
        out.height = static_cast<int>(height);
        // ppu is not multiplied by the scale, so scaling enlarges the sprite in the world: 16
        // characters at ppu 16 span 1 unit, and 2 units at scale 2.
        out.ppu = ppu_;
        out.pixels.resize(width * height * 4);
        for (std::size_t y = 0; y < height; ++y) {
            // Integer division repeats each source row and column: at scale 3, output rows 0 to 2
            // come from row 0 and 3 to 5 from row 1.
            const std::string& src = f.rows[y / f.scale];
            std::uint8_t* dst = out.pixels.data() + y * width * 4;
            for (std::size_t x = 0; x < width; ++x) {
                const Colour& c = palette_[static_cast<unsigned char>(src[x / f.scale])].colour;
                dst[x * 4 + 0] = c.r;
                dst[x * 4 + 1] = c.g;
                dst[x * 4 + 2] = c.b;
                dst[x * 4 + 3] = c.a;
            }
        }
        if (f.pivot) {
            out.pivotX = f.pivot->first * f.scale;
            out.pivotY = f.pivot->second * f.scale;
        } else {
            // Without a pivot line the centre is used, from sizes that are already scaled.
            out.pivotX = width / 2.0f;
            out.pivotY = height / 2.0f;
        }
        names_.emplace(f.name, f.startLine);
        frames.push_back(std::move(out));
        // Comes last, because f refers to the frame held here; it also returns run() to the top
        // level.
        frame_.reset();
        return true;
    }

    std::string fileName_;
    // Only a reference, so the reader must outlive the parser; parse() keeps its parser within the
    // call.
    const SpriteSheet::IncludeReader& reader_;
    Palette palette_{};
    float ppu_ = 16;
    int line_ = 0;
    int includes_ = 0;
    std::size_t sheetPixels_ = 0;
    std::optional<OpenFrame> frame_;
    std::unordered_map<std::string, int> names_;
    std::string error_;
};

}  // namespace

// All or nothing: after an error the frames read so far are dropped with the local sheet. error
// may be null.
std::optional<SpriteSheet> SpriteSheet::parse(std::string_view text, std::string_view fileName,
                                              const IncludeReader& reader, std::string* error) {
    Parser parser(fileName, reader);
    SpriteSheet sheet;
    if (!parser.run(text, sheet.frames_)) {
        if (error) *error = parser.error();
        return std::nullopt;
    }
    return sheet;
}

std::optional<SpriteSheet> SpriteSheet::load(const std::string& path, std::string* error) {
    auto text = files::read(path, kMaxFileBytes, error);
    if (!text) return std::nullopt;
    auto slash = path.find_last_of('/');
    // Includes are looked up beside the sheet: "art/hero.txt" gives "art", and a bare file name
    // gives ".".
    std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
    // Captures folder by reference, which holds because the reader is used only during the parse()
    // call below. Names starting with '/' bypass the folder.
    IncludeReader reader = [&folder](const std::string& name, std::string* why) {
        std::string full = name.starts_with('/') ? name : files::join(folder, name);
        return files::read(full, kMaxFileBytes, why);
    };
    return parse(*text, path, reader, error);
}

// A linear search, null when nothing matches. The pointer refers into frames_, so it must not
// outlive the sheet.
const SpriteFrame* SpriteSheet::find(std::string_view name) const {
    for (const auto& f : frames_) {
        if (f.name == name) return &f;
    }
    return nullptr;
}

}  // namespace md
