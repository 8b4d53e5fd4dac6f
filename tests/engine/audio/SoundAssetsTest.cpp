// The game finds its sounds by file name at run time, so a missing, truncated or re-exported file
// in the wrong format would only show up as silence somewhere in play. These tests hold the
// committed sounds to the list in assets/sounds/README.md and to what the mixer is given: PCM WAV,
// 16-bit, mono or stereo, within a size budget.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Files.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSoundsDir = fs::path(MD_SOURCE_DIR) / "assets" / "sounds";
constexpr std::size_t kEffectCapBytes = 100 * 1024;
constexpr std::size_t kMusicCapBytes = 600 * 1024;  // files named music_*

// Filled in two steps by parseWav: the first three fields come from the fmt chunk, while dataBytes
// stays 0 until the data chunk has passed its own checks.
struct WavFormat {
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    std::uint32_t dataBytes = 0;
};

// Reads four bytes, lowest first, so 22 56 00 00 in hex gives 0x5622, or 22050. Each char goes
// through uint8_t because a signed char of 0x80 or more would otherwise spread its sign into the
// higher bits. There is no bounds check here or in le16: the caller must know that the bytes
// exist.
std::uint32_t le32(const std::string& b, std::size_t at) {
    return std::uint32_t(std::uint8_t(b[at])) | std::uint32_t(std::uint8_t(b[at + 1])) << 8 |
           std::uint32_t(std::uint8_t(b[at + 2])) << 16 |
           std::uint32_t(std::uint8_t(b[at + 3])) << 24;
}

std::uint16_t le16(const std::string& b, std::size_t at) {
    return std::uint16_t(std::uint8_t(b[at]) | std::uint8_t(b[at + 1]) << 8);
}

// Reads the RIFF chunks of a whole WAV file. Accepts only uncompressed 16-bit PCM in one or two
// channels with a non-empty, complete data chunk; anything else gets a reason in *error.
std::optional<WavFormat> parseWav(const std::string& b, std::string* error) {
    // Returning nullopt from the helper lets each check store its reason and leave parseWav in one
    // statement.
    auto fail = [&](const std::string& why) {
        *error = why;
        return std::nullopt;
    };
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0)
        return fail("not a RIFF/WAVE file");
    // The size field leaves out the 8 bytes before "WAVE". The sum is made in 64 bits because a
    // field near the 32-bit maximum would wrap to a small number and pass. A file longer than the
    // field says is accepted, and the extra bytes are never looked at.
    if (std::uint64_t(le32(b, 4)) + 8 > b.size())
        return fail("file is shorter than its header says");
    const std::size_t end = std::size_t(le32(b, 4)) + 8;

    std::optional<WavFormat> format;
    bool haveData = false;
    WavFormat out;
    // Needs room for a whole 8-byte chunk header, so a shorter tail ends the walk without an
    // error. Chunks other than fmt and data are stepped over.
    for (std::size_t at = 12; at + 8 <= end;) {
        const std::string id = b.substr(at, 4);
        const std::uint32_t size = le32(b, at + 4);
        const std::size_t body = at + 8;
        // Compared by subtraction so that a huge size cannot overflow an addition. The loop
        // condition keeps body at or below end, so the difference never goes negative.
        if (size > end - body) return fail("chunk '" + id + "' runs past the end of the file");
        if (id == "fmt ") {
            // The reads below reach body + 15. A longer fmt chunk is fine, since the walk moves on
            // by its stated size.
            if (size < 16) return fail("fmt chunk too short");
            if (le16(b, body) != 1)
                return fail("not PCM (format tag " + std::to_string(le16(b, body)) + ")");
            out.channels = le16(b, body + 2);
            out.sampleRate = int(le32(b, body + 4));
            const std::uint32_t byteRate = le32(b, body + 8);
            const int blockAlign = le16(b, body + 12);
            out.bitsPerSample = le16(b, body + 14);
            if (out.channels != 1 && out.channels != 2)
                return fail(std::to_string(out.channels) + " channels");
            if (out.bitsPerSample != 16)
                return fail(std::to_string(out.bitsPerSample) + "-bit samples");
            // A rate too large for int turns negative in the conversion above and is caught by the
            // lower bound. The limits also keep the byte rate product below small: at most 192000
            // * 4.
            if (out.sampleRate < 8000 || out.sampleRate > 192000)
                return fail("sample rate " + std::to_string(out.sampleRate));
            // For 22050 Hz stereo this means a block align of 4 and a byte rate of 88200.
            if (blockAlign != out.channels * 2 ||
                byteRate != std::uint32_t(out.sampleRate) * blockAlign)
                return fail("block align or byte rate does not match the format");
            format = out;
        } else if (id == "data") {
            // The frame size comes from the channel count, so fmt has to be read first.
            if (!format) return fail("data chunk before the fmt chunk");
            if (size == 0) return fail("no samples");
            if (size % (format->channels * 2) != 0) return fail("data ends inside a sample frame");
            format->dataBytes = size;
            haveData = true;
        }
        at = body + size + (size & 1);  // chunks are padded to an even length
    }
    if (!format) return fail("no fmt chunk");
    if (!haveData) return fail("no data chunk");
    return format;
}

// File names from the README's tables: rows that begin with "| `name.wav`".
std::vector<std::string> listedSounds(std::string* error) {
    auto text = md::files::read((kSoundsDir / "README.md").string(), 1 << 20, error);
    std::vector<std::string> names;
    if (!text) return names;
    std::size_t at = 0;
    while (at < text->size()) {
        std::size_t eol = text->find('\n', at);
        // A last line without a newline still counts; at then becomes size + 1, which ends the
        // loop.
        if (eol == std::string::npos) eol = text->size();
        const std::string line = text->substr(at, eol - at);
        // A match at position 0 means "starts with". The name begins after those 3 characters: in
        // "| `coin.wav` |" the closing backtick is at 11, so 8 characters are taken.
        if (line.rfind("| `", 0) == 0) {
            const std::size_t close = line.find('`', 3);
            if (close != std::string::npos) names.push_back(line.substr(3, close - 3));
        }
        at = eol + 1;
    }
    return names;
}

std::size_t capFor(const std::string& name) {
    return name.rfind("music_", 0) == 0 ? kMusicCapBytes : kEffectCapBytes;
}

TEST(SoundAssets, EveryListedSoundIsA16BitPcmWavWithinItsSizeCap) {
    std::string error;
    const auto names = listedSounds(&error);
    ASSERT_TRUE(error.empty()) << error;
    ASSERT_FALSE(names.empty()) << "assets/sounds/README.md lists no sounds";

    std::set<std::string> seen;
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(seen.insert(name).second) << "listed twice";
        EXPECT_EQ(fs::path(name).extension(), ".wav");
        const std::string path = (kSoundsDir / name).string();
        std::string why;
        auto bytes = md::files::read(path, capFor(name), &why);
        // Without bytes there is nothing to parse, but the failure is not fatal, so the remaining
        // names are still checked.
        if (!bytes) {
            ADD_FAILURE() << why;
            continue;
        }
        auto format = parseWav(*bytes, &why);
        EXPECT_TRUE(format.has_value()) << why;
    }
}

// The reverse of the test above: together they require the list and the folder to hold the same
// WAV names. Subfolders are not searched.
TEST(SoundAssets, EveryWavInTheFolderIsListed) {
    std::string error;
    const auto names = listedSounds(&error);
    ASSERT_TRUE(error.empty()) << error;
    const std::set<std::string> listed(names.begin(), names.end());
    for (const auto& entry : fs::directory_iterator(kSoundsDir)) {
        const std::string file = entry.path().filename().string();
        if (entry.path().extension() == ".wav")
            EXPECT_TRUE(listed.count(file)) << file << " is not listed in assets/sounds/README.md";
    }
}

// A minimal valid file, so each damage below is the only thing wrong with it.
std::string makeWav(int formatTag, int channels, int rate, int bits, std::uint32_t dataBytes) {
    auto u16 = [](std::string& s, unsigned v) { s += char(v & 0xff), s += char(v >> 8 & 0xff); };
    auto u32 = [&](std::string& s, std::uint32_t v) { u16(s, v & 0xffff), u16(s, v >> 16); };
    const int align = channels * bits / 8;
    std::string s = "RIFF";
    // Counts "WAVE", the fmt header and body, the data header and the samples: 436 for 400 data
    // bytes, in a file of 444. No pad byte is written, so dataBytes should be even.
    u32(s, 4 + 8 + 16 + 8 + dataBytes);
    s += "WAVEfmt ";
    u32(s, 16);
    u16(s, formatTag);
    u16(s, channels);
    u32(s, rate);
    u32(s, rate * align);
    u16(s, align);
    u16(s, bits);
    s += "data";
    u32(s, dataBytes);
    s.append(dataBytes, '\0');
    return s;
}

TEST(SoundAssets, TheWavCheckAcceptsGoodHeadersAndRejectsDamagedOnes) {
    std::string why;
    for (int channels : {1, 2}) {
        auto ok = parseWav(makeWav(1, channels, 22050, 16, 400), &why);
        ASSERT_TRUE(ok.has_value()) << why;
        EXPECT_EQ(ok->channels, channels);
        EXPECT_EQ(ok->sampleRate, 22050);
        EXPECT_EQ(ok->dataBytes, 400u);
    }
    const std::string good = makeWav(1, 1, 22050, 16, 400);
    // Stereo frames take 4 bytes, and 402 leaves 2 over.
    std::string oddFrame = makeWav(1, 2, 22050, 16, 402);
    std::string wrongAlign = good;
    // Offset 32 is the fmt body at 20 plus 12.
    wrongAlign[32] = 4;  // block align says stereo while the channel count says mono
    std::string fmtOnly = good.substr(0, 36);
    // 0x1c is 28, and 28 + 8 matches the 36 bytes kept, so the file passes the length check and
    // fails only for its missing data. The explicit length 4 keeps the zero bytes, at which a
    // plain C string would stop.
    fmtOnly.replace(4, 4, std::string("\x1c\0\0\0", 4));  // RIFF size now ends after fmt
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"truncated", good.substr(0, good.size() - 100)},
        {"not RIFF", "RIFX" + good.substr(4)},
        {"float samples", makeWav(3, 1, 22050, 32, 400)},
        {"8-bit", makeWav(1, 1, 22050, 8, 400)},
        {"three channels", makeWav(1, 3, 22050, 16, 402)},
        {"no samples", makeWav(1, 1, 22050, 16, 0)},
        {"half a frame", oddFrame},
        {"no data chunk", fmtOnly},
        {"block align mismatch", wrongAlign},
    };
    for (const auto& c : cases) {
        // Fresh for each case, so a reason left by an earlier one cannot satisfy the check below.
        std::string reason;
        EXPECT_FALSE(parseWav(c.bytes, &reason).has_value()) << c.what;
        EXPECT_FALSE(reason.empty()) << c.what;
    }
}

}  // namespace
