// The atomic writer as the disk sees it: through a table of system calls that records each call
// (and can make one fail) while passing it on to the real one. And the files the game keeps when
// what stands at the path is not what the game expects: special files are refused without
// blocking, and a failed write names the file that was asked for.
#include "engine/core/Files.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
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

TEST(Files, ReadRefusesWhatIsNotARegularFileWithoutBlocking) {
    test::TempDir dir;
    ASSERT_EQ(::mkfifo(dir.file("pipe").c_str(), 0600), 0);
    ::mkdir(dir.file("folder").c_str(), 0700);
    ASSERT_EQ(::symlink("nowhere", dir.file("dangling").c_str()), 0);
    std::ofstream(dir.file("plain")) << "bytes";
    ASSERT_EQ(::symlink("plain", dir.file("link").c_str()), 0);

    struct Case {
        const char* name;
        files::Kind kind;
        const char* says;  // in the refusal; empty when the read works
    };
    const Case cases[] = {
        {"pipe", files::Kind::Special, "a FIFO"},
        {"folder", files::Kind::Directory, "a folder"},
        {"dangling", files::Kind::BrokenLink, "a symbolic link to nowhere, which does not exist"},
        {"missing", files::Kind::Missing, "No such file"},
        {"plain", files::Kind::Regular, ""},
        {"link", files::Kind::Regular, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(files::kindOf(dir.file(c.name)), c.kind);
        std::string error;
        // A pipe with no writer would block an ordinary open for good.
        auto bytes = files::read(dir.file(c.name), 1024, &error);
        if (*c.says == '\0') {
            ASSERT_TRUE(bytes) << error;
            EXPECT_EQ(*bytes, "bytes");
        } else {
            EXPECT_FALSE(bytes);
            EXPECT_NE(error.find(c.says), std::string::npos) << error;
            EXPECT_NE(error.find(dir.file(c.name)), std::string::npos) << error;
        }
    }
}

TEST(Files, AFailedWriteNamesTheFileAskedForNotItsTemporaryFile) {
    test::TempDir dir;
    ::mkdir(dir.file("taken").c_str(), 0700);
    std::ofstream(dir.file("plain")) << "x";
    struct Case {
        std::string path;
        std::string says;
    };
    const Case cases[] = {
        {dir.file("missing/out.json"), "the folder " + dir.file("missing") + " does not exist"},
        {dir.file("plain/out.json"), dir.file("plain") + " is not a folder"},
        {dir.file("taken"), "a folder of that name is in the way"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string error;
        EXPECT_FALSE(files::writeAtomic(c.path, "data", &error));
        EXPECT_EQ(error, "cannot write " + c.path + ": " + c.says);
    }
    // Nothing is left behind.
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path()))
        ++entries;
    EXPECT_EQ(entries, 2);
}

}  // namespace
}  // namespace md

// Everything that is not a regular file is refused at once with a reason naming it; a FIFO in
// particular must not make the reader wait for a writer that never comes.
TEST(Files, ReadRefusesWhatIsNotARegularFileWithoutWaiting) {
    md::test::TempDir tmp;
    const std::string fifo = tmp.file("player.data");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string folder = tmp.file("settings.json");
    ASSERT_TRUE(md::files::createDirectories(folder));
    const std::string sock = tmp.file("bindings.json");
    {
        int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(s, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        ASSERT_LT(sock.size(), sizeof addr.sun_path);
        sock.copy(addr.sun_path, sock.size());
        ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        ::close(s);
    }
    const struct {
        std::string path;
        const char* kind;
    } cases[] = {
        {fifo, "a FIFO"}, {folder, "a folder"}, {sock, "a socket"}, {"/dev/null", "a device"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::string error;
        EXPECT_FALSE(md::files::read(c.path, 1 << 20, &error));
        EXPECT_NE(error.find(c.path), std::string::npos) << error;
        EXPECT_NE(error.find(std::string("not a regular file (") + c.kind + ")"), std::string::npos)
            << error;
        EXPECT_FALSE(md::files::isRegularFile(c.path));
    }
    // Nothing was moved or removed by looking.
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
    EXPECT_TRUE(std::filesystem::is_socket(sock));
}

TEST(Files, OpenRegularFollowsLinksOnlyWhenAsked) {
    md::test::TempDir tmp;
    const std::string target = tmp.file("real");
    ASSERT_TRUE(md::files::writeAtomic(target, "12345"));
    const std::string link = tmp.file("link");
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);

    std::size_t size = 0;
    int fd = md::files::openRegular(link, nullptr, true, &size);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(size, 5u);
    char c = 0;
    EXPECT_EQ(::read(fd, &c, 1), 1);  // back in blocking mode, an ordinary descriptor
    ::close(fd);

    std::string error;
    EXPECT_EQ(md::files::openRegular(link, &error, false), -1);
    EXPECT_NE(error.find("symbolic link"), std::string::npos) << error;
    EXPECT_EQ(md::files::read(tmp.file("missing"), 10, &error), std::nullopt);
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
    EXPECT_EQ(md::files::read(target, 4, &error), std::nullopt);
    EXPECT_NE(error.find("more than the 4 allowed"), std::string::npos) << error;
}
