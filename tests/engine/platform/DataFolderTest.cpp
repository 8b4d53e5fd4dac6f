#include "engine/platform/DataFolder.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include "engine/core/Files.h"
#include "engine/platform/PlatformTestSupport.h"

using namespace md;

TEST(DataFolder, ResolvesOverrideThenAbsoluteXdgThenHome) {
    struct Case {
        const char* overridePath;
        const char* xdg;
        const char* home;
        const char* expected;
    } cases[] = {
        {"/tmp/dd", "/xdg", "/home/u", "/tmp/dd"},
        {"", "/xdg", "/home/u", "/xdg/marrowdeep"},
        {"", "/xdg/", "/home/u", "/xdg/marrowdeep"},
        {"", "", "/home/u", "/home/u/.local/share/marrowdeep"},
        {"", nullptr, "/home/u/", "/home/u/.local/share/marrowdeep"},
        // A relative XDG_DATA_HOME is invalid and must not make the data follow the working
        // directory.
        {"", "relative/xdg", "/home/u", "/home/u/.local/share/marrowdeep"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DataFolder::resolve(c.overridePath, c.xdg, c.home), c.expected)
            << "override=" << c.overridePath << " xdg=" << (c.xdg ? c.xdg : "(unset)");
    }
}

TEST(DataFolder, IsCreatedOnFirstUseFromTheEnvironmentOrTheOverride) {
    test::TempDir tmp;
    DataFolder::reset();
    ::setenv("XDG_DATA_HOME", tmp.path().c_str(), 1);
    std::string fromEnv = DataFolder::persistentDataPath();
    EXPECT_EQ(fromEnv, tmp.path() + "/marrowdeep");
    EXPECT_TRUE(files::isDirectory(fromEnv));

    DataFolder::setOverride(tmp.file("deep/nested/dir"));
    EXPECT_EQ(DataFolder::persistentDataPath(), tmp.file("deep/nested/dir"));
    EXPECT_TRUE(files::isDirectory(tmp.file("deep/nested/dir")));
    DataFolder::reset();
    ::unsetenv("XDG_DATA_HOME");
}

TEST(DataFolder, AFolderThatCannotBeCreatedIsReportedOnce) {
    test::TempDir tmp;
    ASSERT_TRUE(files::writeAtomic(tmp.file("blocker"), "a file, not a folder"));
    test::LogRecorder log;
    DataFolder::setOverride(tmp.file("blocker/data"));
    EXPECT_EQ(DataFolder::persistentDataPath(), tmp.file("blocker/data"));
    EXPECT_EQ(DataFolder::persistentDataPath(), tmp.file("blocker/data"));
    EXPECT_EQ(log.errors(), 1);
    EXPECT_TRUE(log.contains(tmp.file("blocker/data")));
    DataFolder::reset();
}

// A save killed between creating its temporary file and renaming it leaves the file behind;
// opening the folder clears those, and only those.
TEST(DataFolder, OpeningItRemovesStaleTempFilesOfOurWritesAndNothingElse) {
    test::TempDir tmp;
    const std::string dir = tmp.file("data");
    ASSERT_TRUE(files::createDirectories(dir));
    // Above any process id the system hands out, so no process runs under it.
    const std::string gone = "4194305999";
    const std::string self = std::to_string(::getpid());
    const std::string stale[] = {
        "player.data.tmp.419430599.0", "player.data.bak.tmp.419430599.12",
        "settings.json.tmp.419430599.3", "bindings.json.tmp.419430599.1",
        // This process has written nothing yet: one of its ids is a leftover of an earlier one.
        "settings.json.tmp." + self + ".0"};
    const std::string kept[] = {
        "player.data",
        "player.data.bak",
        "settings.json",
        "notes.txt",
        "player.data.tmp.1.0",        // pid 1 runs: maybe another copy of the game
        "player.data.tmp.419430599",  // not the writer's pattern
        "player.data.tmp.419430599.x",
        "player.data.tmp..0",
        "player.datatmp.419430599.0",
        "other.json.tmp.419430599.0",
        "player.data.tmp." + gone + ".0",  // a process id longer than any there is
        "cloud"};
    for (const auto& name : stale) ASSERT_TRUE(files::writeAtomic(files::join(dir, name), "x"));
    for (const auto& name : kept) ASSERT_TRUE(files::writeAtomic(files::join(dir, name), "x"));
    // A folder under a stale name is not ours to remove either.
    ASSERT_TRUE(files::createDirectories(files::join(dir, "player.data.tmp.419430599.7")));

    test::LogRecorder log;
    DataFolder::reset();
    DataFolder::setOverride(dir);
    EXPECT_EQ(DataFolder::persistentDataPath(), dir);
    for (const auto& name : stale) EXPECT_FALSE(files::exists(files::join(dir, name))) << name;
    for (const auto& name : kept) EXPECT_TRUE(files::exists(files::join(dir, name))) << name;
    EXPECT_TRUE(files::isDirectory(files::join(dir, "player.data.tmp.419430599.7")));
    EXPECT_EQ(log.count(LogLevel::Info), 5);
    EXPECT_EQ(log.errors(), 0);
    DataFolder::reset();
}
