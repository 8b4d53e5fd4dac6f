#include <gtest/gtest.h>

#include <unistd.h>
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
        dir_ = fs::temp_directory_path() /
               ("md-save-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    void put(const std::string& name, const std::string& text) const {
        std::ofstream(path(name), std::ios::binary) << text;
    }
    fs::path dir_;
};

bool oneLine(const std::string& s) {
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
    put("big.data", std::string((1 << 20) + 1, '\0'));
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
