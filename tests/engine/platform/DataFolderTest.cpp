/*
 * Checks how the data folder's path is chosen and when the folder is made. The choice itself is a
 * function of three strings, so a table can test it without touching the environment. The other
 * tests go through the call that also creates the folder. The override is state shared by the
 * whole process, so those tests reset it before they end.
 */
#include "engine/platform/DataFolder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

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
        // Streaming a null char pointer is undefined, so the unset case prints a placeholder.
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

    // The override is used as given, with no application folder appended, and its missing parents
    // are created too.
    DataFolder::setOverride(tmp.file("deep/nested/dir"));
    EXPECT_EQ(DataFolder::persistentDataPath(), tmp.file("deep/nested/dir"));
    EXPECT_TRUE(files::isDirectory(tmp.file("deep/nested/dir")));
    DataFolder::reset();
    ::unsetenv("XDG_DATA_HOME");
}

TEST(DataFolder, AFolderThatCannotBeCreatedIsReportedOnce) {
    test::TempDir tmp;
    // A regular file in the parent's place makes creation fail whatever the user's permissions
    // are.
    ASSERT_TRUE(files::writeAtomic(tmp.file("blocker"), "a file, not a folder"));
    test::LogRecorder log;
    DataFolder::setOverride(tmp.file("blocker/data"));
    EXPECT_EQ(DataFolder::persistentDataPath(), tmp.file("blocker/data"));
    // The second call returns the same path but must not log again.
    EXPECT_EQ(DataFolder::persistentDataPath(), tmp.file("blocker/data"));
    EXPECT_EQ(log.errors(), 1);
    EXPECT_TRUE(log.contains(tmp.file("blocker/data")));
    DataFolder::reset();
}
