/*
 * Checks the bar-separated text form of a save. write turns a ProfileView into 140 fields, parse
 * turns a text into a save or refuses it with an error, and restore copies a parsed save through a
 * view. Positions are fixed: gems, parts and two flags at 0 to 3, the lists from 4 on, and the
 * worn skins last, from 134. Profile owns the values its views point at, while fixture, fields and
 * joined let a test load a text, change one field and put it back together.
 */
#include "services/CloudText.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace md;
using namespace md::cloud;

namespace {

std::string fixture(const std::string& name) {
    std::string path = MD_TEST_DIR;
    path += "/services/cloud/";
    path += name;
    // Binary mode keeps the bytes as they are on disk, so line endings are not translated. A file
    // that can't be opened gives an empty string here, not an error.
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Splits at each bar, so "12|3|" gives "12" and "3", and two bars in a row give an empty field.
// Text after the last bar is not returned; it fails the test instead. joined is the inverse.
std::vector<std::string> fields(const std::string& text) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : text) {
        if (c == '|') {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    EXPECT_TRUE(cur.empty()) << "the text must end with |";
    return out;
}

std::string joined(const std::vector<std::string>& f) {
    std::string s;
    for (const auto& v : f) s += v + "|";
    return s;
}

// A profile's numbers and lists, at the lengths the game's new player has.
struct Profile {
    std::int32_t gems = 0, parts = 0, tutorial = 0, story = 0;
    IntList lists[kBlockCount];

    Profile() {
        for (int b = 0; b < kBlockCount; ++b) {
            // The worn skins have one slot for each character, so their length comes from
            // kCharacters and not from the block table. maxExp starts at 100 because parse refuses
            // a maxExp below 1.
            const int n = b == kSkinCode ? kCharacters : kBlocks[b].count;
            for (int i = 0; i < n; ++i) lists[b].add(b == kMaxExp ? 100 : 0);
        }
    }
    // The view holds pointers into this Profile, so restore writes straight into these members and
    // the Profile must outlive the view.
    ProfileView view() {
        ProfileView v{&gems, &parts, &tutorial, &story, {}};
        for (int b = 0; b < kBlockCount; ++b) v.lists[b] = &lists[b];
        return v;
    }
};

}  // namespace

TEST(CloudText, BeginsWithGemsPartsAndFlagsThenTheCharacters) {
    Profile p;
    p.gems = 12;
    p.parts = 3;
    p.tutorial = 1;
    p.story = 0;
    p.lists[kUnlockedChars].set(0, 2);
    p.lists[kUnlockedChars].set(4, 1);
    const std::string text = write(p.view());
    // rfind with start 0 can only match at the very beginning, which makes this a prefix check.
    // After the four numbers come six character states, with slots 0 and 4 set to 2 and 1.
    EXPECT_EQ(text.rfind("12|3|1|0|2|0|0|0|1|0|", 0), 0u) << text;
    EXPECT_EQ(fields(text).size(), 140u);
}

TEST(CloudText, AWriteReadsBackIntoEveryListExactly) {
    Profile from;
    from.gems = 347;
    from.parts = 58;
    from.tutorial = 1;
    from.story = 1;
    // The worn skins are left out of the pattern because parse checks them against the skins
    // owned.
    for (int b = 0; b < kSkinCode; ++b)
        for (std::size_t i = 0; i < from.lists[b].size(); ++i) {
            const BlockInfo& k = kBlocks[b];
            // Lists limited to 1 or 2 get alternating 0 and 1, valid for both. The others get
            // values that depend on slot and block, so a shifted field shows: slot 2 of block 3
            // holds 100 + 14 + 3 = 117.
            from.lists[b].set(i, k.max == 1 || k.max == 2 ? static_cast<int>(i % 2)
                                                          : 100 + static_cast<int>(i) * 7 + b);
        }
    from.lists[kSkinCode].set(0, 1);  // Bunny wears skin 1, which she owns
    from.lists[kBunnySkin].set(1, 1);
    std::string error;
    auto save = parse(write(from.view()), kCharacters, &error);
    ASSERT_TRUE(save) << error;
    Profile into;
    restore(*save, into.view());
    EXPECT_EQ(into.gems, 347);
    EXPECT_EQ(into.parts, 58);
    EXPECT_EQ(into.tutorial, 1);
    EXPECT_EQ(into.story, 1);
    // The four-iterator std::equal compares lengths as well as values.
    for (int b = 0; b < kBlockCount; ++b)
        EXPECT_TRUE(std::equal(into.lists[b].begin(), into.lists[b].end(), from.lists[b].begin(),
                               from.lists[b].end()))
            << kBlocks[b].name;
}

// One list off its table count used to shift every field after it.
TEST(CloudText, FixedBlocksAreWrittenAtTheirTableCounts) {
    Profile p;
    IntList shortGuns, longGuns;
    // The guns take 62 fields, positions 10 to 71. With 61 entries the last field is filled with
    // 0; with 70 the final eight are dropped and position 71 still holds a 1.
    for (int i = 0; i < 61; ++i) shortGuns.add(1);
    for (int i = 0; i < 70; ++i) longGuns.add(1);
    p.lists[kCptTrait] = IntList();  // saved empty
    p.lists[kBunnySkin].set(0, 1);
    for (IntList* guns : {&shortGuns, &longGuns}) {
        p.lists[kUnlockedGuns] = *guns;
        const auto f = fields(write(p.view()));
        ASSERT_EQ(f.size(), 140u);
        EXPECT_EQ(f[70], "1");
        EXPECT_EQ(f[71], guns == &shortGuns ? "0" : "1");  // padded, or the extras dropped
        EXPECT_EQ(f[84], "100");                           // maxExp where it belongs
        for (int i = 108; i < 114; ++i) EXPECT_EQ(f[i], "0") << i;
        EXPECT_EQ(f[114], "1");  // Bunny's first skin
    }
}

TEST(CloudText, ReadingFillsWhatTheReceivingListHoldsAndKeepsItsLength) {
    std::string error;
    auto save = parse(fixture("played.txt"), kCharacters, &error);
    ASSERT_TRUE(save) << error;
    Profile p;
    IntList five, eight;
    // The -1 filler is a value no save can hold, so a slot that still reads -1 was not written.
    // The save has six characters: the list of five takes the first five, and the list of eight
    // keeps -1 from slot 6 on.
    for (int i = 0; i < 5; ++i) five.add(-1);
    for (int i = 0; i < 8; ++i) eight.add(-1);
    ProfileView v = p.view();
    v.lists[kUnlockedChars] = &five;
    v.lists[kCharExp] = &eight;
    v.lists[kLevels] = nullptr;  // a profile without the list receives nothing
    restore(*save, v);
    EXPECT_EQ(five.size(), 5u);
    EXPECT_EQ(five[0], 2);
    EXPECT_EQ(five[4], 0);
    EXPECT_EQ(eight.size(), 8u);
    EXPECT_EQ(eight[0], 1520);
    EXPECT_EQ(eight[6], -1);
    EXPECT_EQ(p.lists[kLevels][0], 0);
}

TEST(CloudText, TheEquippedSkinsAreAsManyAsTheReceivingListHolds) {
    auto f = fields(fixture("played.txt"));
    // Two more fields make 142, which is 134 before the worn skins plus eight characters. Read for
    // six characters, the same text still passes and yields six worn skins.
    f.push_back("0");
    f.push_back("0");
    const std::string eight = joined(f);
    std::string error;
    auto six = parse(eight, 6, &error);
    ASSERT_TRUE(six) << error;  // what lies past the receiving list is left alone
    EXPECT_EQ(six->lists[kSkinCode].size(), 6u);
    EXPECT_TRUE(parse(eight, 8, &error)) << error;
    EXPECT_FALSE(parse(fixture("played.txt"), 8, &error));
    EXPECT_EQ(error, "the cloud save has 140 values; a profile needs 142");
}

TEST(CloudText, ATextIsRefusedWholeNamingThePositionAndWhy) {
    const auto good = fields(fixture("played.txt"));
    struct Case {
        int position;
        const char* value;
        const char* why;
    };
    // Each case spoils one field of a text that otherwise parses. 1000000000 fits in 32 bits and
    // so reaches the range check, while 2147483648 is one past the largest signed 32-bit value and
    // is refused as a number. At 135, skin 1 is within range but fails on ownership.
    const Case cases[] = {
        {0, "-1", "position 0 (gems) is -1; it must be 0 to 999999999"},
        {1, "1000000000", "position 1 (parts) is 1000000000; it must be 0 to 999999999"},
        {2, "2", "position 2 (tutorialCode) is 2; it must be 0 to 1"},
        {6, "3", "position 6 (unlockedChars[2]) is 3; it must be 0 to 2"},
        {10, "2", "position 10 (unlockedGuns[0]) is 2; it must be 0 to 1"},
        {72, "-5", "position 72 (charExp[0]) is -5; it must be 0 or more"},
        {78, "-1", "position 78 (Levels[0]) is -1; it must be 0 or more"},
        {84, "0", "position 84 (maxExp[0]) is 0; it must be 1 or more"},
        {90, "2", "position 90 (bunnyTrait[0]) is 2; it must be 0 to 1"},
        {119, "2", "position 119 (moleSkin[0]) is 2; it must be 0 to 1"},
        {134, "5", "position 134 (skinCode[0]) is 5; it must be 0 to 4"},
        {135, "1", "position 135 (skinCode[1]) wears skin 1, which the character does not own"},
        {138, "1", "position 138 (skinCode[4]) is 1; this character has no skins"},
        {3, "", "position 3 (storyCode) is \"\", not a whole number"},
        {3, "+1", "position 3 (storyCode) is \"+1\", not a whole number"},
        {3, " 1", "position 3 (storyCode) is \" 1\", not a whole number"},
        {3, "0x1", "position 3 (storyCode) is \"0x1\", not a whole number"},
        {0, "2147483648", "position 0 (gems) is \"2147483648\", not a whole number"},
        {0, "1e3", "position 0 (gems) is \"1e3\", not a whole number"},
    };
    for (const Case& c : cases) {
        // A new copy for each case, so one bad value never carries over into the next.
        auto f = good;
        f[static_cast<std::size_t>(c.position)] = c.value;
        std::string error;
        EXPECT_FALSE(parse(joined(f), 6, &error)) << c.why;
        EXPECT_EQ(error, c.why);
    }
    struct Whole {
        const char* fixture;
        const char* why;
    };
    for (const Whole& w :
         {Whole{"bad-middle.txt", "position 80 (Levels[2]) is \"5x\", not a whole number"},
          Whole{"char-state-3.txt", "position 6 (unlockedChars[2]) is 3; it must be 0 to 2"},
          // Its last number lost its bar: cut off, it might have been longer.
          Whole{"cut-short.txt", "the cloud save has 138 values; a profile needs 140"}}) {
        std::string error;
        EXPECT_FALSE(parse(fixture(w.fixture), 6, &error)) << w.fixture;
        EXPECT_EQ(error, w.why);
    }
    // An empty text gets its own message instead of a count of 0 values.
    std::string error;
    EXPECT_FALSE(parse("", 6, &error));
    EXPECT_EQ(error, "the cloud save is empty");
}
