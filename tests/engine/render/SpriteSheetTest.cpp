/*
 * Feeds small sprite texts to the SpriteSheet parser and checks the frames, pixels, pivots and
 * error messages that come out. Most tests call parse() on a string, through parseOk() where
 * success is expected, and a map-backed reader takes the place of the disk for includes. Only the
 * last test goes through load() and real files. Line numbers in the expected errors count from the
 * first line of the text, so adding a line to a fixture shifts them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "engine/render/SpriteSheet.h"

using namespace md;

namespace {

// Pixels are four bytes each, red, green, blue, alpha, stored row by row from the top. In a frame
// 3 wide, (1, 1) starts at byte (1 * 3 + 1) * 4 = 16. Nothing checks the range, so x and y must
// lie inside the frame.
std::array<int, 4> pixelAt(const SpriteFrame& f, int x, int y) {
    const std::uint8_t* p = f.pixels.data() + (y * f.width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

// A failed parse is recorded but does not end the test. The caller gets an empty sheet, so it
// should assert the frame count before it indexes frames().
SpriteSheet parseOk(std::string_view text, const SpriteSheet::IncludeReader& reader = {}) {
    std::string error;
    auto sheet = SpriteSheet::parse(text, "test.sprite", reader, &error);
    EXPECT_TRUE(sheet) << error;
    return sheet ? *sheet : SpriteSheet{};
}

// Serves include files from a map, the way load() serves them from the sprite's folder.
SpriteSheet::IncludeReader mapReader(std::map<std::string, std::string> files) {
    // Captured by value because the reader is used after mapReader() has returned and its
    // parameter is gone.
    return [files](const std::string& name, std::string* error) -> std::optional<std::string> {
        auto it = files.find(name);
        if (it == files.end()) {
            *error = "no such file";
            return std::nullopt;
        }
        return it->second;
    };
}

}  // namespace

TEST(SpriteSheet, ParsesPaletteFramesAndComments) {
    // '#' opens both colours and comments, and the 'k' entry has the two on one line. Six digits
    // give an opaque colour, eight carry the alpha in the last two.
    auto sheet = parseOk(R"(# a gem
palette
  . transparent
  k #1b1b2a      # outline
  w #F2F0E880
frame Gem_0   # first frame
  .k.
  kwk  # trailing comment on a row
end

frame Gem_1
kk
kk
end
)");
    ASSERT_EQ(sheet.frames().size(), 2u);
    const SpriteFrame& gem = sheet.frames()[0];
    EXPECT_EQ(gem.name, "Gem_0");
    EXPECT_EQ(gem.width, 3);
    EXPECT_EQ(gem.height, 2);
    EXPECT_EQ(gem.pixels.size(), 3u * 2 * 4);
    EXPECT_EQ(pixelAt(gem, 0, 0), (std::array<int, 4>{0, 0, 0, 0}));
    EXPECT_EQ(pixelAt(gem, 1, 0), (std::array<int, 4>{0x1b, 0x1b, 0x2a, 255}));
    EXPECT_EQ(pixelAt(gem, 1, 1), (std::array<int, 4>{0xf2, 0xf0, 0xe8, 0x80}));
    // Default pivot is the centre, even when that falls between pixels.
    EXPECT_FLOAT_EQ(gem.pivotX, 1.5f);
    // The pivot is measured in pixels from the top left corner: 3 / 2 = 1.5 across and 2 / 2 = 1
    // down.
    EXPECT_FLOAT_EQ(gem.pivotY, 1.0f);
    EXPECT_FLOAT_EQ(gem.ppu, 16);
    ASSERT_NE(sheet.find("Gem_1"), nullptr);
    EXPECT_EQ(sheet.find("Gem_1")->width, 2);
    // A lookup takes the full name; the start of one finds nothing.
    EXPECT_EQ(sheet.find("Gem"), nullptr);
}

TEST(SpriteSheet, ScaleRepeatsPixelsAndScalesThePivot) {
    // The pivot is written in unscaled pixels and grows with the frame: 2x2 at scale 3 becomes
    // 6x6, and pivot 1 2 becomes 3 6, on the bottom edge.
    auto sheet = parseOk(R"(palette
  a #ff0000
  b #00ff00
ppu 32
frame Big
  pivot 1 2
  scale 3
  ab
  ba
end
ppu 8
frame Small
  pivot -0.5 4
  a
end
)");
    ASSERT_EQ(sheet.frames().size(), 2u);
    const SpriteFrame& big = sheet.frames()[0];
    EXPECT_EQ(big.width, 6);
    EXPECT_EQ(big.height, 6);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 6; ++x) {
            // Integer division leads back to the source pixel, and 'a' sits where column plus row
            // is even. (4, 1) comes from (1, 0), sum 1, so green; (4, 5) comes from (1, 1), sum 2,
            // so red.
            bool red = (x / 3 + y / 3) % 2 == 0;
            EXPECT_EQ(pixelAt(big, x, y)[0], red ? 255 : 0) << x << "," << y;
            EXPECT_EQ(pixelAt(big, x, y)[1], red ? 0 : 255) << x << "," << y;
        }
    }
    EXPECT_FLOAT_EQ(big.pivotX, 3);
    EXPECT_FLOAT_EQ(big.pivotY, 6);
    EXPECT_FLOAT_EQ(big.ppu, 32);
    // ppu holds for the frames after it; a pivot may lie outside the frame (a gun's grip).
    const SpriteFrame& small = sheet.frames()[1];
    EXPECT_FLOAT_EQ(small.ppu, 8);
    EXPECT_FLOAT_EQ(small.pivotX, -0.5f);
    EXPECT_FLOAT_EQ(small.pivotY, 4);
}

TEST(SpriteSheet, IncludedPaletteIsSharedAndCanBeRecolouredLocally) {
    // The included file holds bare entries with no "palette" line. Redefining 'r' is allowed here
    // because the first definition came from the include; twice within one file is an error, as
    // the table of errors below shows.
    auto reader = mapReader({{"palette.pal", "# shared\n. transparent\nk #000000\nr #ff0000\n"}});
    auto sheet = parseOk(R"(include palette.pal
palette
  r #00ff00   # this file's red is green
  z #0000ff
frame F
kr.z
end
)",
                         reader);
    ASSERT_EQ(sheet.frames().size(), 1u);
    const SpriteFrame& f = sheet.frames()[0];
    EXPECT_EQ(pixelAt(f, 0, 0), (std::array<int, 4>{0, 0, 0, 255}));
    EXPECT_EQ(pixelAt(f, 1, 0), (std::array<int, 4>{0, 255, 0, 255}));
    EXPECT_EQ(pixelAt(f, 2, 0)[3], 0);
    EXPECT_EQ(pixelAt(f, 3, 0), (std::array<int, 4>{0, 0, 255, 255}));
}

TEST(SpriteSheet, ErrorsNameTheFileTheLineAndWhatWasExpected) {
    const std::string head = "palette\n  . transparent\n  k #000000\n";  // lines 1-3
    struct Case {
        std::string text;
        std::string expected;
    } cases[] = {
        {head + "frame A\n  .k.\n  .z.\nend\n",
         "test.sprite:6: 'z' at column 2 is not in the palette"},
        {head + "frame A\n  .k.\n  .k\nend\n",
         "test.sprite:6: row is 2 pixels wide, expected 3 like the first row of frame 'A' (line "
         "5)"},
        {head + "frame A\n  .k.\n", "test.sprite:4: frame 'A' has no 'end'"},
        {head + "frame A\n  k\nframe B\n", "test.sprite:6: expected 'end' of frame 'A' (line 4)"},
        {head + "frame A\nend\n", "test.sprite:5: frame 'A' has no pixel rows"},
        {head + "frame A\nk\nend\nframe A\nk\nend\n",
         "test.sprite:7: frame 'A' is already defined (line 4)"},
        {head + "frame A\n  k\n  pivot 0 0\nend\n", "test.sprite:6: 'pivot' must come before"},
        {head + "frame A\n  pivot x 0\nk\nend\n", "test.sprite:5: pivot takes two numbers"},
        {head + "frame A\n  scale 0\nk\nend\n", "test.sprite:5: scale must be a whole number"},
        {head + "frame A\n  scale 2.5\nk\nend\n", "test.sprite:5: scale must be a whole number"},
        {head + "frame A\n  flip x\nk\nend\n", "expected a pixel row, pivot, scale or end"},
        {head + "  q #12345\n", "test.sprite:4: bad colour '#12345'"},
        {head + "  k #ffffff\n", "test.sprite:4: 'k' is already in the palette (line 3)"},
        {head + "  q\n", "test.sprite:4: a palette entry is one character and one colour"},
        {head + "sprite A\n", "test.sprite:4: unknown directive 'sprite'"},
        {head + "ppu 0\n", "test.sprite:4: ppu must be a positive number"},
        {head + "include palette.pal\n", "test.sprite:4: cannot include 'palette.pal'"},
        {head + "frame A\n  scale 16\n" + std::string(100, 'k') + "\nend\n",
         "test.sprite:7: frame 'A' is 1600x16 after scaling"},
    };
    for (const auto& c : cases) {
        std::string error;
        auto sheet = SpriteSheet::parse(c.text, "test.sprite", {}, &error);
        EXPECT_FALSE(sheet) << c.text;
        // A substring is enough, so some cases leave out the tail of the message.
        EXPECT_NE(error.find(c.expected), std::string::npos)
            << "got: " << error << "\nwanted: " << c.expected;
    }
}

TEST(SpriteSheet, ErrorsInAnIncludedPaletteNameThatFile) {
    auto reader = mapReader({{"bad.pal", ". transparent\nk #00000\n"}, {"words.pal", "palette\n"}});
    std::string error;
    EXPECT_FALSE(SpriteSheet::parse("include bad.pal\n", "a.sprite", reader, &error));
    EXPECT_EQ(error, "bad.pal:2: bad colour '#00000' (expected #rrggbb, #rrggbbaa or transparent)");
    EXPECT_FALSE(SpriteSheet::parse("include words.pal\n", "a.sprite", reader, &error));
    EXPECT_EQ(error, "words.pal:1: expected a palette entry (a character and a colour)");
    EXPECT_FALSE(SpriteSheet::parse("include gone.pal\n", "a.sprite", reader, &error));
    EXPECT_EQ(error, "a.sprite:1: cannot include 'gone.pal': no such file");
}

TEST(SpriteSheet, LoadFindsIncludesNextToTheFile) {
    namespace fs = std::filesystem;
    // The sprite sits in a subfolder and names its palette without a path, so the include is found
    // only if it is looked up beside the sprite.
    fs::path dir = fs::path(testing::TempDir()) / "sprite_load_test";
    fs::create_directories(dir / "sub");
    // Each stream is a temporary that closes at the end of its statement, so the text is on disk
    // before load() reads it.
    std::ofstream(dir / "sub" / "p.pal") << "k #102030\n";
    std::ofstream(dir / "sub" / "a.sprite") << "include p.pal\nframe A\nk\nend\n";
    std::string error;
    auto sheet = SpriteSheet::load((dir / "sub" / "a.sprite").string(), &error);
    ASSERT_TRUE(sheet) << error;
    EXPECT_EQ(pixelAt(sheet->frames()[0], 0, 0), (std::array<int, 4>{0x10, 0x20, 0x30, 255}));
    EXPECT_FALSE(SpriteSheet::load((dir / "missing.sprite").string(), &error));
    EXPECT_NE(error.find("missing.sprite"), std::string::npos) << error;
    fs::remove_all(dir);
}
