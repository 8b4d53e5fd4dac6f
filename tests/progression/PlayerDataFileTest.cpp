// The profile's save file against files written by the real runtime (tests/fixtures/nrbf): every
// valid file reads as the runtime read it, our writer gives the runtime's bytes, and every
// malformed file is refused for its own fault.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "engine/platform/nrbf/Nrbf.h"
#include "progression/PlayerDataFormat.h"
#include "support/NrbfFixtures.h"

using namespace md;
using md::test::nrbfFixturePath;
using md::test::readWholeFile;

namespace {

// Each name stands for three files: .data holds the runtime's bytes, .txt the values it read from
// them and .recipe a description from which the same record can be built. A name added here is
// used by all three tests that follow, so it needs all of them.
const char* const kFixtures[] = {
    "newplayer",
    "newplayer-exact",
    "midgame",
    "rich",
    "all-null",
    "shared-list-adjacent",
    "shared-list-two",
    "shared-string",
    "equal-strings-distinct",
};

std::string fixture(const std::string& name) {
    return readWholeFile(nrbfFixturePath(name));
}

}  // namespace

// The record is turned into text and compared with the runtime's own dump, so a difference shows
// up as readable lines instead of a mismatch somewhere in a structure.
TEST(PlayerDataFile, EveryFixtureReadsAsTheRuntimeReadIt) {
    for (const std::string name : kFixtures) {
        std::string error;
        auto record = nrbf::read(playerDataSchema(), fixture(name + ".data"), &error);
        ASSERT_TRUE(record) << name << ": " << error;
        EXPECT_EQ(test::formatDump(playerDataSchema(), *record), fixture(name + ".txt")) << name;
    }
}

// The record comes from the recipe and not from the .data file, so a mistake that reader and
// writer have in common cannot cancel itself out.
TEST(PlayerDataFile, WriterGivesTheRuntimeBytesForEveryRecipe) {
    for (const std::string name : kFixtures) {
        std::string error;
        auto record = test::parseRecipe(playerDataSchema(), fixture(name + ".recipe"), &error);
        ASSERT_TRUE(record) << name << ": " << error;
        auto bytes = nrbf::write(playerDataSchema(), *record, &error);
        ASSERT_TRUE(bytes) << name << ": " << error;
        const std::string runtime = fixture(name + ".data");
        // Size and content are checked apart, and the content through a plain comparison, so that
        // a failure prints two numbers and a short note instead of two binary files.
        EXPECT_EQ(bytes->size(), runtime.size()) << name;
        EXPECT_TRUE(*bytes == runtime) << name << ": bytes differ";

        // Without the sharing table (what the game's own records look like) the lists and
        // strings are written once each; that is the runtime's layout for every unshared file.
        bool shared = false;
        // An entry of zero or more marks a value as the same object as another one; negative
        // entries mean that it stands alone. One such entry is enough to make the layout depend on
        // the table.
        for (int s : record->sameAs) shared = shared || s >= 0;
        if (shared) continue;
        record->sameAs.clear();
        // The writer returns an optional, and an empty one never equals a string, so a failed
        // write fails this check too.
        EXPECT_TRUE(nrbf::write(playerDataSchema(), *record) == runtime) << name;
    }
}

// For the shared fixtures this holds only if reading keeps which members were one object. If that
// were lost, the writer would store the value twice and the bytes would differ.
TEST(PlayerDataFile, ReadingAndWritingAgainGivesTheSameFile) {
    for (const std::string name : kFixtures) {
        const std::string runtime = fixture(name + ".data");
        auto record = nrbf::read(playerDataSchema(), runtime);
        ASSERT_TRUE(record) << name;
        EXPECT_TRUE(nrbf::write(playerDataSchema(), *record) == runtime) << name;
    }
}

TEST(PlayerDataFile, EveryMalformedFileIsRefusedForItsOwnFault) {
    // The values are fragments of the message, chosen to pin down the fault and, for many, the
    // byte or the member. Refusal alone would not be enough, since a damaged file can also be
    // refused by a later check for the wrong reason. In trunc-in-array, for example, 64 items of 4
    // bytes need 256 bytes and 99 are left, so the claimed length itself is reported.
    const std::map<std::string, std::string> expected = {
        {"empty", "the file is empty"},
        {"trunc-in-header", "unexpected end of file at byte 10 (in the stream header)"},
        {"trunc-after-header", "unexpected end of file at byte 17 (in the next record)"},
        {"trunc-in-library-name",
         "string of 70 bytes at byte 22 (in the library record) runs past"},
        {"trunc-in-member-names", "(in the member names of the root record) runs past the end"},
        {"trunc-in-member-values", "end of file at byte 2597 (in the value of member 'gems')"},
        {"trunc-before-first-list", "unexpected end of file at byte 2767"},
        {"trunc-in-array", "claims 64 Int32 items (256 bytes) but only 99 bytes are left"},
        {"trunc-no-messageend", "unexpected end of file at byte 4042 (in the next record)"},
        {"len-library-name", "string of 8390 bytes at byte 22"},
        {"len-member-count", "PlayerData has 2130706460 members in the file; it has 28"},
        {"len-array-huge", "claims 2147483647 Int32 items"},
        {"len-array-negative", "has length -1"},
        {"len-array-flip", "claims 192 Int32 items"},
        {"len-string", "string of 6293 bytes at byte 2682 (in the value of member 'vendingTime1')"},
        {"size-over-capacity", "(member 'charExp') has _size 9 outside 0..8"},
        {"dangling-ref", "member 'charExp' refers to object 99, which the file never defines"},
        {"ref-wrong-type", "member 'charExp' refers to object 17, which is a String, not a List"},
        {"unknown-record-type", "unknown record type 42 at byte 2767"},
        {"array-element-type", "holds Double elements; list items are Int32"},
        {"class-renamed", "the file holds a 'PlayerDatb' object, not a 'PlayerData' record"},
        {"library-renamed", "library 'Assembly-CSharq, Version=0.0.0.0"},
        {"member-renamed", "PlayerData member 4 is 'gemz'; expected 'gems'"},
        {"header-version", "stream format version 2.0; only 1.0 is read"},
        {"trailing-garbage", "19 bytes follow the end of the record"},
        {"random", "not a serialized object stream"},
        {"foreign-list", "the file holds a 'System.Collections.Generic.List`1[[System.Int32"},
        {"foreign-otherdata", "the file holds a 'OtherData' object"},
        {"foreign-string", "the file holds a String, not a 'PlayerData' record"},
    };
    // Every file the index lists is checked, so a new one cannot slip through untested.
    std::istringstream index(fixture("bad/INDEX.txt"));
    std::string line;
    int files = 0;
    while (std::getline(index, line)) {
        if (line.empty() || line[0] == '#') continue;
        // The file name comes first on the line, so "trunc-in-array.data" followed by any text
        // gives "trunc-in-array". Blank lines and lines starting with # are skipped above.
        std::string file = line.substr(0, line.find(".data"));
        ++files;
        auto it = expected.find(file);
        // This has to stop the test, because the entry is dereferenced further down.
        ASSERT_NE(it, expected.end()) << file << " has no expected error here";
        std::string error;
        EXPECT_FALSE(nrbf::read(playerDataSchema(), fixture("bad/" + file + ".data"), &error))
            << file;
        EXPECT_NE(error.find(it->second), std::string::npos) << file << ": " << error;
        // A message has to stay on one line, whatever bytes the bad file contained.
        EXPECT_EQ(error.find('\n'), std::string::npos) << file;
    }
    // Closes the other direction: an expectation whose file is not listed in the index would
    // otherwise go unnoticed.
    EXPECT_EQ(files, static_cast<int>(expected.size()));
}
