// Reading and writing the files the game keeps, when what stands at the path is not what the
// game expects: special files are refused without blocking, and a failed write names the file
// that was asked for.
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <fstream>

#include "engine/core/Files.h"
#include "engine/platform/PlatformTestSupport.h"

namespace md {
namespace {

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
