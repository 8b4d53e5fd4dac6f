#pragma once
// The profile's cloud copy: ASCII decimal integers, each followed by "|", at fixed positions.
//
//   0 gems, 1 parts, 2 tutorial finished, 3 story finished,
//   4-9 character unlock states (6), 10-71 gun unlock states (62),
//   72-77 experience, 78-83 levels, 84-89 experience for the next level (6 each),
//   90-113 the traits of Bunny, Mole, Raccoon and Captain (6 each),
//   114-133 the skins of the same four (5 each),
//   134 on: the equipped skin of every character, as many as the receiving profile has.
//
// The fixed blocks are always written at their table counts (a short list is padded with 0, a
// long one cut), so that one list of an unusual length cannot shift every field after it. A text
// is read whole into a CloudSave and checked before anything is restored: every position must
// be there, each a plain base-10 32-bit integer, each inside its domain; what a text holds past
// the positions read is ignored. The cloud save, the save tool and the fuzz target share this.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/List.h"

namespace md::cloud {

using IntList = List<std::int32_t>;

inline constexpr int kCharacters = 6;
inline constexpr int kGuns = 62;
inline constexpr int kTraits = 6;
inline constexpr int kSkins = 5;
// Bunny, Mole, Raccoon and Captain have traits and skins.
inline constexpr int kMainCharacters = 4;
// Gems and parts beyond this are not a profile any play can reach.
inline constexpr std::int32_t kMaxCurrency = 999'999'999;

// The lists of the text in their order; the last one, the equipped skins, is the open tail.
enum Block {
    kUnlockedChars,
    kUnlockedGuns,
    kCharExp,
    kLevels,
    kMaxExp,
    kBunnyTrait,
    kMoleTrait,
    kRaccTrait,
    kCptTrait,
    kBunnySkin,
    kMoleSkin,
    kRaccSkin,
    kCptSkin,
    kSkinCode,
    kBlockCount
};

struct BlockInfo {
    const char* name;
    int start;  // position of the first entry
    int count;  // entries in the text; the tail's count is the receiving list's length
    std::int32_t min, max;
};
extern const BlockInfo kBlocks[kBlockCount];
inline constexpr int kTailStart = 134;

// A whole cloud text, read and checked.
struct CloudSave {
    std::int32_t gems = 0, parts = 0, tutorialCode = 0, storyCode = 0;
    std::array<std::vector<std::int32_t>, kBlockCount> lists;  // each at its block's count

    bool operator==(const CloudSave&) const = default;
};

// Where a cloud copy is taken from and restored into: the four numbers and the list objects,
// in block order. A null list is one the profile does not have: it writes as zeros (none for
// the tail) and receives nothing.
struct ProfileView {
    std::int32_t* gems = nullptr;
    std::int32_t* parts = nullptr;
    std::int32_t* tutorialCode = nullptr;
    std::int32_t* storyCode = nullptr;
    std::array<IntList*, kBlockCount> lists{};
};

// The text of a profile.
std::string write(const ProfileView& profile);
// The text of a checked save (the fuzz target writes what it read).
std::string write(const CloudSave& save);

// Reads a text for a profile whose equipped-skin list has tailCount entries. Nothing, with
// *error saying which position and why, when any position read is missing, is not a plain
// integer, or lies outside its domain.
std::optional<CloudSave> parse(std::string_view text, std::size_t tailCount, std::string* error);

// Writes a checked save into the profile: min(block count, list length) entries of each list,
// the four numbers, and nothing else.
void restore(const CloudSave& save, const ProfileView& profile);

}  // namespace md::cloud
