#include "engine/core/Files.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>

#include "engine/platform/PlatformTestSupport.h"

using namespace md;

// Everything that is not a regular file is refused at once with a reason naming it; a FIFO in
// particular must not make the reader wait for a writer that never comes.
TEST(Files, ReadRefusesWhatIsNotARegularFileWithoutWaiting) {
    test::TempDir tmp;
    const std::string fifo = tmp.file("player.data");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string folder = tmp.file("settings.json");
    ASSERT_TRUE(files::createDirectories(folder));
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
        EXPECT_FALSE(files::read(c.path, 1 << 20, &error));
        EXPECT_NE(error.find(c.path), std::string::npos) << error;
        EXPECT_NE(error.find(std::string("not a regular file (") + c.kind + ")"), std::string::npos)
            << error;
        EXPECT_FALSE(files::isRegularFile(c.path));
    }
    // Nothing was moved or removed by looking.
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
    EXPECT_TRUE(std::filesystem::is_socket(sock));
}

TEST(Files, OpenRegularFollowsLinksOnlyWhenAsked) {
    test::TempDir tmp;
    const std::string target = tmp.file("real");
    ASSERT_TRUE(files::writeAtomic(target, "12345"));
    const std::string link = tmp.file("link");
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);

    std::size_t size = 0;
    int fd = files::openRegular(link, nullptr, true, &size);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(size, 5u);
    char c = 0;
    EXPECT_EQ(::read(fd, &c, 1), 1);  // back in blocking mode, an ordinary descriptor
    ::close(fd);

    std::string error;
    EXPECT_EQ(files::openRegular(link, &error, false), -1);
    EXPECT_NE(error.find("symbolic link"), std::string::npos) << error;
    EXPECT_EQ(files::read(tmp.file("missing"), 10, &error), std::nullopt);
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
    EXPECT_EQ(files::read(target, 4, &error), std::nullopt);
    EXPECT_NE(error.find("more than the 4 allowed"), std::string::npos) << error;
}
