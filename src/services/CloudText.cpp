/*
 * Turns a profile into bar-separated text and back. Writing appends the four head values and then
 * the lists in Block order. Parsing works in stages: cut out the needed fields, convert and
 * range-check each one using kHeads and kBlocks, then compare equipped skins with owned ones. The
 * first failure ends it with a reason. Values gather in a CloudSave, and restore copies them to
 * the profile as a separate step, so a rejected text cannot leave a profile half changed.
 */
#include "services/CloudText.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace md::cloud {

namespace {
// As an upper bound the largest 32-bit value rejects nothing; parse also tests for it to word the
// range as "or more".
constexpr std::int32_t kAny = std::numeric_limits<std::int32_t>::max();
}

// Rows are indexed by Block and must keep its order. Each start is the previous start plus the
// previous count: 4 + 6 = 10 for the guns, 10 + 62 = 72 for charExp, and at the end 129 + 5 = 134,
// the tail. Writing just appends while parsing uses start, so a changed count has to be carried
// through all later rows.
const BlockInfo kBlocks[kBlockCount] = {
    {"unlockedChars", 4, kCharacters, 0, 2},
    {"unlockedGuns", 10, kGuns, 0, 1},
    {"charExp", 72, kCharacters, 0, kAny},
    {"Levels", 78, kCharacters, 0, kAny},
    {"maxExp", 84, kCharacters, 1, kAny},
    {"bunnyTrait", 90, kTraits, 0, 1},
    {"moleTrait", 96, kTraits, 0, 1},
    {"raccTrait", 102, kTraits, 0, 1},
    {"cptTrait", 108, kTraits, 0, 1},
    {"bunnySkin", 114, kSkins, 0, 1},
    {"moleSkin", 119, kSkins, 0, 1},
    {"raccSkin", 124, kSkins, 0, 1},
    {"cptSkin", 129, kSkins, 0, 1},
    // Further limited by the skins rule: see checkSkinCodes.
    {"skinCode", kTailStart, 0, 0, kSkins - 1},
};

namespace {

struct Head {
    const char* name;
    std::int32_t min, max;
};
// The index here is also the field's position in the text, and parse lists its targets in the same
// order.
constexpr Head kHeads[4] = {
    {"gems", 0, kMaxCurrency},
    {"parts", 0, kMaxCurrency},
    {"tutorialCode", 0, 1},
    {"storyCode", 0, 1},
};

void append(std::string& out, std::int32_t value) {
    out += std::to_string(value);
    out += '|';
}

// A plain base-10 Int32: an optional minus and digits, nothing else (no sign "+", no spaces).
std::optional<std::int32_t> strictInt(std::string_view field) {
    std::string_view digits = field;
    if (!digits.empty() && digits.front() == '-') digits.remove_prefix(1);
    if (digits.empty() ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    std::int32_t value = 0;
    // The whole field is converted, sign included; digits served only for the check above.
    auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
    // 2147483648 is all digits but does not fit, which ec reports. Leading zeros are accepted: 007
    // reads as 7.
    if (ec != std::errc() || end != field.data() + field.size()) return std::nullopt;
    return value;
}

// Quotes a rejected field for an error message: at most 24 characters of it, with quotes,
// backslashes and everything outside printable ASCII written as hex, so a tab appears as \x09.
std::string shown(std::string_view field) {
    constexpr std::size_t kShown = 24;
    std::string out = "\"";
    for (char c : field.substr(0, kShown)) {
        if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\') {
            out += c;
        } else {
            static const char hex[] = "0123456789abcdef";
            out += "\\x";
            out += hex[(static_cast<unsigned char>(c) >> 4) & 0xf];
            out += hex[static_cast<unsigned char>(c) & 0xf];
        }
    }
    if (field.size() > kShown) out += "...";
    return out + "\"";
}

// Entry 1 of the first list gives "position 5 (unlockedChars[1])"; a negative index leaves out the
// brackets, as for the four head values.
std::string where(int position, const char* name, int index = -1) {
    std::string s = "position " + std::to_string(position) + " (" + name;
    if (index >= 0) s += "[" + std::to_string(index) + "]";
    return s + ")";
}

// Returning false lets a check report and leave in one statement. A null error pointer just drops
// the message.
bool fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return false;
}

// An equipped skin is the default look (0) or a skin the character owns; the characters
// without skins wear only the default.
bool checkSkinCodes(const CloudSave& save, std::string* error) {
    // Must run after the range checks, which keep each code within 0 to 4 and so inside the owned
    // list of 5.
    const std::vector<std::int32_t>& codes = save.lists[kSkinCode];
    for (std::size_t slot = 0; slot < codes.size(); ++slot) {
        const std::int32_t code = codes[slot];
        if (code == 0) continue;
        const int position = kTailStart + static_cast<int>(slot);
        if (slot >= static_cast<std::size_t>(kMainCharacters))
            return fail(error, where(position, "skinCode", static_cast<int>(slot)) + " is " +
                                   std::to_string(code) + "; this character has no skins");
        // Relies on the four skin blocks being adjacent and in character order. Slot 1 wearing
        // skin 3 looks at entry 3 of kMoleSkin, which must be 1; otherwise the error names
        // position 134 + 1 = 135.
        const std::vector<std::int32_t>& owned = save.lists[kBunnySkin + slot];
        if (owned[static_cast<std::size_t>(code)] != 1)
            return fail(error, where(position, "skinCode", static_cast<int>(slot)) +
                                   " wears skin " + std::to_string(code) +
                                   ", which the character does not own");
    }
    return true;
}

}  // namespace

std::string write(const ProfileView& profile) {
    std::string out;
    out.reserve(1024);
    for (std::int32_t* head :
         {profile.gems, profile.parts, profile.tutorialCode, profile.storyCode})
        append(out, head ? *head : 0);
    for (int b = 0; b < kBlockCount; ++b) {
        const IntList* list = profile.lists[b];
        const std::size_t have = list ? list->size() : 0;
        // A list of 4 unlockedChars is followed by two zeros, so the guns still begin at position
        // 10. The equipped skins keep their own length, which works because nothing comes after
        // them.
        const std::size_t count =
            b == kSkinCode ? have : static_cast<std::size_t>(kBlocks[b].count);
        for (std::size_t i = 0; i < count; ++i) append(out, i < have ? (*list)[i] : 0);
    }
    return out;
}

// Lists are written at the length they have, without padding, so the positions are right only if
// the save has the sizes parse gives it.
std::string write(const CloudSave& save) {
    std::string out;
    out.reserve(1024);
    for (std::int32_t head : {save.gems, save.parts, save.tutorialCode, save.storyCode})
        append(out, head);
    for (const auto& list : save.lists)
        for (std::int32_t v : list) append(out, v);
    return out;
}

std::optional<CloudSave> parse(std::string_view text, std::size_t tailCount, std::string* error) {
    // For six equipped skins this is 134 + 6 = 140 fields.
    const std::size_t needed = static_cast<std::size_t>(kTailStart) + tailCount;
    // Only values followed by "|" count: a text cut short inside its last number is incomplete,
    // not a smaller number.
    std::vector<std::string_view> fields;
    fields.reserve(needed);
    std::size_t from = 0;
    while (fields.size() < needed) {
        // Two bars in a row give an empty field. It still counts as present here and is turned
        // down later as not a whole number.
        const std::size_t bar = text.find('|', from);
        if (bar == std::string_view::npos) break;
        fields.push_back(text.substr(from, bar - from));
        from = bar + 1;
    }
    if (fields.size() < needed) {
        fail(error, text.empty() ? std::string("the cloud save is empty")
                                 : "the cloud save has " + std::to_string(fields.size()) +
                                       " values; a profile needs " + std::to_string(needed));
        return std::nullopt;
    }

    // Indexing is in bounds because the field count was checked above. The target is written only
    // after both the format and the range check pass.
    auto read = [&](int position, const char* name, int index, std::int32_t min, std::int32_t max,
                    std::int32_t& out) {
        const std::string_view field = fields[static_cast<std::size_t>(position)];
        std::optional<std::int32_t> value = strictInt(field);
        if (!value)
            return fail(error, where(position, name, index) + " is " + shown(field) +
                                   ", not a whole number");
        if (*value < min || *value > max) {
            std::string range = max == kAny ? std::to_string(min) + " or more"
                                            : std::to_string(min) + " to " + std::to_string(max);
            return fail(error, where(position, name, index) + " is " + std::to_string(*value) +
                                   "; it must be " + range);
        }
        out = *value;
        return true;
    };

    CloudSave save;
    std::int32_t* heads[4] = {&save.gems, &save.parts, &save.tutorialCode, &save.storyCode};
    for (int h = 0; h < 4; ++h)
        if (!read(h, kHeads[h].name, -1, kHeads[h].min, kHeads[h].max, *heads[h]))
            return std::nullopt;
    for (int b = 0; b < kBlockCount; ++b) {
        const BlockInfo& block = kBlocks[b];
        const std::size_t count =
            b == kSkinCode ? tailCount : static_cast<std::size_t>(block.count);
        std::vector<std::int32_t>& list = save.lists[b];
        list.resize(count);
        for (std::size_t i = 0; i < count; ++i)
            if (!read(block.start + static_cast<int>(i), block.name, static_cast<int>(i), block.min,
                      block.max, list[i]))
                return std::nullopt;
    }
    // Comes last because it compares blocks with each other and needs all of them read.
    if (!checkSkinCodes(save, error)) return std::nullopt;
    return save;
}

void restore(const CloudSave& save, const ProfileView& profile) {
    const std::int32_t values[4] = {save.gems, save.parts, save.tutorialCode, save.storyCode};
    std::int32_t* heads[4] = {profile.gems, profile.parts, profile.tutorialCode, profile.storyCode};
    for (int h = 0; h < 4; ++h)
        if (heads[h]) *heads[h] = values[h];
    for (int b = 0; b < kBlockCount; ++b) {
        IntList* list = profile.lists[b];
        if (!list) continue;
        const std::vector<std::int32_t>& from = save.lists[b];
        // The shorter side sets the limit and the profile's list keeps its length: a list of 8
        // given 6 values keeps its last 2 entries as they were.
        const std::size_t n = std::min(from.size(), list->size());
        for (std::size_t i = 0; i < n; ++i) list->set(i, from[i]);
    }
}

}  // namespace md::cloud
