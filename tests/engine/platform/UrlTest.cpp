/*
 * Checks that a store link becomes one start of the desktop opener and that other links are
 * refused before a program runs. openURL compares the link with the package id in Settings, builds
 * a web address from a prefix that is also kept there, and hands it to the launcher. The launcher
 * is global state: RecordingLauncher swaps it for the length of a test, while the last test runs
 * the real one against a script placed on PATH.
 */
#include "engine/platform/Url.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "engine/core/Files.h"

#include "engine/platform/PlatformTestSupport.h"
#include "engine/platform/Settings.h"

using namespace md;

namespace {

// Records what would have been started, and stands in for a desktop with or without an opener.
struct RecordingLauncher {
    // One entry per launch, with the program name first and its arguments after it.
    std::vector<std::vector<std::string>> calls;
    // Read at each launch, so a test can change it after construction.
    bool opens = true;

    // The lambda holds this, so the object must stay in place while it is registered. A copy would
    // leave the launcher writing to the first object.
    RecordingLauncher() {
        url::setLauncher([this](const std::vector<std::string>& argv) {
            calls.push_back(argv);
            return opens;
        });
    }
    // Null brings the real launcher back, before the captured pointer goes stale.
    ~RecordingLauncher() { url::setLauncher(nullptr); }
};

}  // namespace

TEST(Url, PackageIdsAreDotSeparatedNamesOfLettersDigitsAndUnderscores) {
    for (const char* ok : {"com.marrowdeep.game", "a", "com.x_y.Game2", "A1._b"}) {
        EXPECT_TRUE(url::isValidPackageId(ok)) << ok;
    }
    // An empty name between, before or after the dots is enough to fail, as is one character
    // outside the set. The last entry shows that letters means the plain ASCII ones.
    const char* bad[] = {"",      ".com.x",  "com..x", "com.x.",       "com.x y", "com.x&y=1",
                         "com/x", "com.x\n", "--help", "com.x;reboot", "com.é"};
    for (const char* id : bad) EXPECT_FALSE(url::isValidPackageId(id)) << id;
}

TEST(Url, TheStoreLinkGoesToTheOpenerAsOneArgumentForItsWebPage) {
    test::TempDir tmp;
    Settings settings(tmp.file("settings.json"));
    RecordingLauncher launcher;

    // Nothing is configured yet, so the built-in id and web prefix apply. The second call below
    // picks up the changed settings at once.
    EXPECT_TRUE(url::openURL("market://details?id=com.marrowdeep.game", settings));
    settings.setString(url::kPackageIdKey, "org.example.digger");
    settings.setString(url::kWebPrefixKey, "https://store.example.org/app?id=");
    EXPECT_TRUE(url::openURL("market://details?id=org.example.digger", settings));

    // Ends the test if a launch is missing, since the indexing below would then run past the end.
    ASSERT_EQ(launcher.calls.size(), 2u);
    EXPECT_EQ(
        launcher.calls[0],
        (std::vector<std::string>{
            "xdg-open", "https://play.google.com/store/apps/details?id=com.marrowdeep.game"}));
    EXPECT_EQ(launcher.calls[1],
              (std::vector<std::string>{"xdg-open",
                                        "https://store.example.org/app?id=org.example.digger"}));
}

TEST(Url, AnythingButTheConfiguredStoreLinkIsRefusedBeforeReachingAProgram) {
    test::TempDir tmp;
    Settings settings(tmp.file("settings.json"));
    RecordingLauncher launcher;
    test::LogRecorder log;

    // Two entries start with the full valid link and add to it. A check of the beginning alone
    // would let the extra text through, so the whole link has to match.
    const char* links[] = {
        "https://example.com/",
        "market://details?id=com.other.game",
        "market://details?id=com.marrowdeep.game&referrer=x",
        "market://details?id=com.marrowdeep.game --new-window",
        "file:///etc/passwd",
        "",
    };
    for (const char* link : links) EXPECT_FALSE(url::openURL(link, settings)) << link;

    // A configured id or web prefix that is not plain is refused too, whatever the link says.
    settings.setString(url::kPackageIdKey, "com.x;reboot");
    // The link agrees with the configured id here, so the refusal comes from checking the id
    // itself.
    EXPECT_FALSE(url::openURL("market://details?id=com.x;reboot", settings));
    settings.setString(url::kPackageIdKey, "com.marrowdeep.game");
    for (const char* prefix : {"http://store.example/?id=", "file:///tmp/", "https://a b/?id=",
                               "--help https://x/", "https://x/\"?id=", "javascript:alert(1)"}) {
        settings.setString(url::kWebPrefixKey, prefix);
        EXPECT_FALSE(url::openURL("market://details?id=com.marrowdeep.game", settings)) << prefix;
    }
    EXPECT_TRUE(launcher.calls.empty());
    // One error per refusal: 6 links, 1 bad id and 6 bad prefixes make 13.
    EXPECT_EQ(log.errors(), static_cast<int>(std::size(links)) + 1 + 6);
}

TEST(Url, WithoutAnOpenerThePageIsLogged) {
    test::TempDir tmp;
    Settings settings(tmp.file("settings.json"));
    RecordingLauncher launcher;
    launcher.opens = false;
    test::LogRecorder log;
    EXPECT_FALSE(url::openURL("market://details?id=com.marrowdeep.game", settings));
    // The launcher was asked once and said no. That makes openURL return false, but it counts as a
    // normal outcome and not as an error.
    EXPECT_EQ(launcher.calls.size(), 1u);
    EXPECT_TRUE(log.contains("https://play.google.com/store/apps/details?id=com.marrowdeep.game"));
    EXPECT_EQ(log.errors(), 0);
}

// The real launcher, with a stand-in opener on PATH that writes down the arguments it got.
TEST(Url, TheSpawnedOpenerGetsThePageAsItsOnlyArgument) {
    test::TempDir tmp;
    Settings settings(tmp.file("settings.json"));
    const std::string out = tmp.file("argv.txt");
    const std::string opener = tmp.file("xdg-open");
    // Written beside the target and renamed, so the test never reads a half-written file.
    ASSERT_TRUE(
        files::writeAtomic(opener,
                           "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$MD_TEST_OUT.part\"\n"
                           "/bin/mv \"$MD_TEST_OUT.part\" \"$MD_TEST_OUT\"\n"));
    // A PATH search passes over files that lack the execute permission.
    ASSERT_EQ(::chmod(opener.c_str(), 0755), 0);
    const char* oldPath = std::getenv("PATH");
    // Copied at once, because the pointer from getenv may not survive the setenv calls below.
    const std::string savedPath = oldPath ? oldPath : "";
    ::setenv("PATH", tmp.path().c_str(), 1);
    ::setenv("MD_TEST_OUT", out.c_str(), 1);
    url::setLauncher(nullptr);

    // PATH now holds only the temporary folder, so the script is the one opener that can be found.
    // This is also why the script calls mv by its full path.
    EXPECT_TRUE(url::openURL("market://details?id=com.marrowdeep.game", settings));
    ::setenv("PATH", savedPath.c_str(), 1);
    // openURL does not wait for the opener to finish, so the result is polled: at most 500 waits
    // of 10 ms, about 5 seconds.
    for (int i = 0; i < 500 && !files::exists(out); ++i) ::usleep(10'000);
    // The first line is the argument count, so 1 proves that the page was not split or joined by
    // anything else.
    EXPECT_EQ(files::read(out, 4096).value_or("(nothing ran)"),
              "1\nhttps://play.google.com/store/apps/details?id=com.marrowdeep.game\n");

    // No opener on PATH at all: the page goes to the log instead.
    ::setenv("PATH", tmp.file("empty").c_str(), 1);
    test::LogRecorder log;
    EXPECT_FALSE(url::openURL("market://details?id=com.marrowdeep.game", settings));
    ::setenv("PATH", savedPath.c_str(), 1);
    EXPECT_TRUE(log.contains("no desktop opener"));
}
