// The atomic writer as the disk sees it: through a table of system calls that records each call
// (and can make one fail) while passing it on to the real one.
#include "engine/core/Files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/core/SystemCalls.h"
#include "engine/platform/PlatformTestSupport.h"

namespace md {
namespace {

// What the recording table saw, with the files named by role: "tmp" for the temporary file,
// "dir" for the folder, else the file's own name.
struct Recorder {
    std::vector<std::string> calls;
    std::map<int, std::string> names;  // open descriptors
    std::string failing;               // the call to fail ("fsync tmp", "rename", ...)

    static std::string role(const std::string& path) {
        if (path.find(".tmp.") != std::string::npos) return "tmp";
        if (std::filesystem::is_directory(path)) return "dir";
        return std::filesystem::path(path).filename().string();
    }
    bool fails(const std::string& call) {
        calls.push_back(call);
        return call == failing;
    }
};
Recorder* recorder = nullptr;

const files::SystemCalls kRecording{
    [](const char* path, int flags, unsigned mode) {
        const int fd = files::realSystemCalls().open(path, flags, mode);
        if (fd >= 0) recorder->names[fd] = Recorder::role(path);
        recorder->calls.push_back("open " + Recorder::role(path));
        return fd;
    },
    [](int fd, const void* bytes, unsigned long count) -> long {
        if (recorder->fails("write " + recorder->names[fd])) return errno = EIO, -1;
        return files::realSystemCalls().write(fd, bytes, count);
    },
    [](int fd) {
        if (recorder->fails("fsync " + recorder->names[fd])) return errno = EIO, -1;
        return files::realSystemCalls().fsync(fd);
    },
    [](int fd) {
        recorder->calls.push_back("close " + recorder->names[fd]);
        recorder->names.erase(fd);
        return files::realSystemCalls().close(fd);
    },
    [](const char* from, const char* to) {
        if (recorder->fails("rename " + Recorder::role(from) + " " + Recorder::role(to)))
            return errno = EXDEV, -1;
        return files::realSystemCalls().rename(from, to);
    },
    [](const char* path) {
        recorder->calls.push_back("unlink " + Recorder::role(path));
        return files::realSystemCalls().unlink(path);
    },
};

class FilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        recorder = &seen;
        files::setSystemCalls(&kRecording);
    }
    void TearDown() override {
        files::setSystemCalls(nullptr);
        recorder = nullptr;
    }
    std::vector<std::string> leftovers() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir.path()))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    test::TempDir dir;
    Recorder seen;
};

// The new bytes are on disk before the rename makes them the file, and the rename is on disk
// before the save counts as done; a crash between any two steps leaves the old or the new file.
TEST_F(FilesTest, TheTemporaryFileIsSyncedAndClosedBeforeTheRenameAndTheFolderAfterIt) {
    const std::string target = dir.file("player.data");
    ASSERT_TRUE(files::writeAtomic(target, "new profile"));
    EXPECT_EQ(seen.calls, (std::vector<std::string>{"open tmp", "write tmp", "fsync tmp",
                                                    "close tmp", "rename tmp player.data",
                                                    "open dir", "fsync dir", "close dir"}));
    EXPECT_EQ(files::read(target, 1 << 10), "new profile");
}

// Whichever step fails, the old file stays as it was, no temporary file is left behind, and the
// reason says which file could not be written.
TEST_F(FilesTest, AFailedStepKeepsTheOldFileAndLeavesNoTemporaryFile) {
    const std::string target = dir.file("player.data");
    for (const char* failing : {"write tmp", "fsync tmp", "rename tmp player.data"}) {
        SCOPED_TRACE(failing);
        files::setSystemCalls(nullptr);
        ASSERT_TRUE(files::writeAtomic(target, "old profile"));
        files::setSystemCalls(&kRecording);
        seen = {};
        seen.failing = failing;
        std::string error;
        EXPECT_FALSE(files::writeAtomic(target, "new profile", &error));
        EXPECT_NE(error.find("player.data"), std::string::npos) << error;
        EXPECT_EQ(files::read(target, 1 << 10), "old profile");
        EXPECT_EQ(leftovers(), std::vector<std::string>{"player.data"});
        EXPECT_EQ(std::count(seen.calls.begin(), seen.calls.end(), "rename tmp player.data"),
                  std::string(failing).rfind("rename", 0) == 0 ? 1 : 0)
            << "a temporary file whose bytes never reached the disk was renamed into place";
    }
}

}  // namespace
}  // namespace md
