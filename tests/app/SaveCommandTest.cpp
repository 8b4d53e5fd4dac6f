/*
 * Runs the save command in-process and checks its exit code and both output streams, along with
 * the files it leaves behind. Each test has its own scratch folder, and fixtures are either read
 * in place or copied there before a command may replace them. The tests chain commands: the output
 * of one is put into a file that the next reads, so dump with write, and cloud-text with
 * from-cloud-text, must undo each other exactly. Refusals must give code 1, one line of error and
 * an unchanged target.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/SaveCommand.h"
#include "support/NrbfFixtures.h"

using namespace md;
namespace fs = std::filesystem;

namespace {

struct Outcome {
    int code;
    std::string out, err;
};

Outcome save(std::vector<std::string> args) {
    std::ostringstream out, err;
    int code = runSaveCommand(args, out, err);
    return {code, out.str(), err.str()};
}

class SaveCommand : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test name keep tests that run at the same time in separate
        // processes out of each other's folder.
        dir_ = fs::temp_directory_path() /
               ("md-save-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    void put(const std::string& name, const std::string& text) const {
        // The stream is a temporary and closes at the end of this statement, so the file is
        // complete before a command opens it. Binary mode keeps the bytes as given.
        std::ofstream(path(name), std::ios::binary) << text;
    }
    fs::path dir_;
};

bool oneLine(const std::string& s) {
    // The first newline must also be the last character: "a\nb\n" fails because the first is at 1
    // and the last at 3. The empty check comes first because back() needs a character.
    return !s.empty() && s.back() == '\n' && s.find('\n') == s.size() - 1;
}

}  // namespace

TEST_F(SaveCommand, DumpThenWriteGivesBackTheRuntimeFile) {
    for (const char* name : {"newplayer", "newplayer-exact", "midgame", "rich", "all-null",
                             "equal-strings-distinct"}) {
        std::string data = test::nrbfFixturePath(std::string(name) + ".data");
        Outcome dump = save({"dump", data});
        ASSERT_EQ(dump.code, 0) << name << ": " << dump.err;
        EXPECT_TRUE(dump.err.empty());
        put("p.json", dump.out);
        Outcome write = save({"write", path("p.json"), path("p.data")});
        ASSERT_EQ(write.code, 0) << name << ": " << write.err;
        EXPECT_TRUE(test::readWholeFile(path("p.data")) == test::readWholeFile(data)) << name;
    }
}

TEST_F(SaveCommand, BadFilesAndBadJsonFailWithOneLineAndTouchNothing) {
    // One byte past the limit: 1 << 20 is 1048576, so the file has 1048577.
    put("big.data", std::string((1 << 20) + 1, '\0'));
    // This one parses but lacks members, while syntax.json does not parse at all, so the two reach
    // different errors.
    put("bad.json", R"({"gems": 1})");
    put("syntax.json", "{");
    put("keep.data", "old profile");
    Outcome dump = save({"dump", test::nrbfFixturePath("midgame.txt")});
    EXPECT_EQ(dump.code, 0 + 1);
    EXPECT_TRUE(dump.out.empty());
    EXPECT_TRUE(oneLine(dump.err)) << dump.err;

    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"dump", test::nrbfFixturePath("bad/size-over-capacity.data")}, "_size 9 outside 0..8"},
        {{"dump", path("missing.data")}, "cannot open"},
        {{"dump", path("big.data")}, "more than the 1048576 allowed"},
        {{"write", path("bad.json"), path("keep.data")}, "missing member \"charExp\""},
        {{"write", path("syntax.json"), path("keep.data")}, "not valid JSON"},
        {{"write", path("missing.json"), path("keep.data")}, "cannot open"},
        {{"dump"}, "usage:"},
        {{"load", "x"}, "usage:"},
        {{}, "usage:"},
    };
    for (const auto& [args, expected] : cases) {
        Outcome r = save(args);
        EXPECT_EQ(r.code, 1) << expected;
        EXPECT_TRUE(r.out.empty()) << expected;
        EXPECT_TRUE(oneLine(r.err)) << r.err;
        EXPECT_NE(r.err.find(expected), std::string::npos) << r.err;
    }
    // Every write case above aims at this file, so one comparison covers them all.
    EXPECT_EQ(test::readWholeFile(path("keep.data")), "old profile");
}

TEST_F(SaveCommand, WriteIntoAMissingFolderFailsCleanly) {
    Outcome dump = save({"dump", test::nrbfFixturePath("midgame.data")});
    put("p.json", dump.out);
    Outcome r = save({"write", path("p.json"), path("no/such/dir/p.data")});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(oneLine(r.err)) << r.err;
    // The message names the file asked for, not the temporary file beside it.
    EXPECT_EQ(r.err, "save write: cannot write " + path("no/such/dir/p.data") + ": the folder " +
                         path("no/such/dir") + " does not exist\n");
}

namespace {
std::string cloudFixture(const std::string& name) {
    std::string path = MD_TEST_DIR;
    path += "/services/cloud/";
    path += name;
    return path;
}
}  // namespace

TEST_F(SaveCommand, CloudTextIsExactlyWhatACloudWriteStores) {
    Outcome r = save({"cloud-text", test::nrbfFixturePath("midgame.data")});
    ASSERT_EQ(r.code, 0) << r.err;
    // rfind with start 0 can match only at the beginning, which makes this a prefix test.
    EXPECT_EQ(r.out.rfind("347|58|1|0|1|1|0|0|1|0|1|1|1|1|0|1|", 0), 0u) << r.out;
    // Each value is followed by a separator, the last one too, so 140 values give 140 separators.
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '|'), 140);
    EXPECT_EQ(r.out.back(), '|');  // no line end: the bytes of the slot
    // A profile with short lists is written as the game holds it once read: every block at its
    // count, the missing character filled from the new player (level 1, 100 to the next).
    Outcome exact = save({"cloud-text", test::nrbfFixturePath("newplayer-exact.data")});
    ASSERT_EQ(exact.code, 0) << exact.err;
    EXPECT_EQ(std::count(exact.out.begin(), exact.out.end(), '|'), 140);
    // The separators at both ends keep the match to whole values; 150 could not pass for the first
    // 50.
    EXPECT_NE(exact.out.find("|50|50|50|50|50|100|"), std::string::npos) << exact.out;
}

TEST_F(SaveCommand, FromCloudTextRestoresAsTheGameDoesAndKeepsTheLocalOnlyValues) {
    // A copy, because the command rewrites the profile it is given.
    fs::copy_file(test::nrbfFixturePath("midgame.data"), path("p.data"));
    std::string text = test::readWholeFile(cloudFixture("played.txt"));
    put("cloud.txt", text + "\n");  // as a shell or an editor leaves it
    Outcome r = save({"from-cloud-text", path("cloud.txt"), path("p.data")});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(r.err.empty());
    Outcome dump = save({"dump", path("p.data")});
    ASSERT_EQ(dump.code, 0) << dump.err;
    for (const char* kept : {R"("buys": 3)", R"("vendingTime1": "12/22/2026 9:15:03 PM")",
                             R"("gems": 12)", R"("parts": 3)"})
        EXPECT_NE(dump.out.find(kept), std::string::npos) << kept << "\n" << dump.out;
    // Read back, the profile gives the very same text.
    Outcome again = save({"cloud-text", path("p.data")});
    // Compared with the text before the newline was added, so the line end must have been dropped
    // on reading.
    EXPECT_EQ(again.out, text);

    // A missing profile starts as the new player.
    Outcome fresh = save({"from-cloud-text", path("cloud.txt"), path("new.data")});
    ASSERT_EQ(fresh.code, 0) << fresh.err;
    EXPECT_EQ(save({"cloud-text", path("new.data")}).out, text);
}

TEST_F(SaveCommand, ARefusedCloudTextLeavesTheProfileUntouched) {
    fs::copy_file(test::nrbfFixturePath("midgame.data"), path("p.data"));
    const std::string before = test::readWholeFile(path("p.data"));
    // The midgame profile's own text holds a trait level of 2, which no trait has.
    Outcome own = save({"cloud-text", path("p.data")});
    // The text comes from the command itself and is still refused below: the range check is made
    // when a text is read back, not when it is written.
    put("own.txt", own.out);
    const std::pair<std::string, const char*> cases[] = {
        {cloudFixture("bad-middle.txt"), "position 80 (Levels[2]) is \"5x\", not a whole number"},
        {cloudFixture("char-state-3.txt"), "position 6 (unlockedChars[2]) is 3"},
        {cloudFixture("cut-short.txt"), "has 138 values; a profile needs 140"},
        {path("own.txt"), "position 90 (bunnyTrait[0]) is 2; it must be 0 to 1"},
        {path("missing.txt"), "cannot open"},
    };
    for (const auto& [file, expected] : cases) {
        Outcome r = save({"from-cloud-text", file, path("p.data")});
        EXPECT_EQ(r.code, 1) << expected;
        EXPECT_TRUE(oneLine(r.err)) << r.err;
        EXPECT_NE(r.err.find(expected), std::string::npos) << r.err;
    }
    EXPECT_EQ(test::readWholeFile(path("p.data")), before);
    // cloud-text has to read the profile before it can write any text, so a damaged one ends in a
    // single line of error, as it does for dump.
    Outcome garbage = save({"cloud-text", test::nrbfFixturePath("bad/size-over-capacity.data")});
    EXPECT_EQ(garbage.code, 1);
    EXPECT_TRUE(oneLine(garbage.err)) << garbage.err;
}
