// The log file says when each line was written and which run it belongs to, and keeps only the
// last few runs.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/platform/PlatformTestSupport.h"

namespace md {
namespace {

std::vector<std::string> linesOf(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

TEST(LogFile, EachLineIsStampedEachRunMarkedAndOnlyTheLastRunsKept) {
    test::TempDir dir;
    const std::string path = dir.file("log.txt");
    {
        // A log from before runs were marked, then seven marked runs.
        std::ofstream out(path);
        out << "an old unmarked line\n";
        for (int run = 1; run <= 7; ++run)
            out << Log::kRunMarker << "run " << run << " ===\nline of run " << run << "\n";
    }
    Log::setConsoleLevel(LogLevel::Error);
    ASSERT_TRUE(Log::setFile(path));
    Log::info("hello");
    Log::error("it broke");
    Log::setFile("");
    Log::setConsoleLevel(LogLevel::Info);

    const std::vector<std::string> lines = linesOf(path);
    ASSERT_EQ(lines.size(), 2u * (Log::kKeptRuns - 1) + 3);
    // The earlier runs that are kept are the latest ones, whole.
    EXPECT_EQ(lines[0], std::string(Log::kRunMarker) + "run 4 ===");
    EXPECT_EQ(lines[7], "line of run 7");
    const std::regex marker(
        std::string(Log::kRunMarker) +
        R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} UTC, marrowdeep .+, process \d+ ===)");
    EXPECT_TRUE(std::regex_match(lines[8], marker)) << lines[8];
    const std::regex stamp(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} )");
    EXPECT_TRUE(std::regex_search(lines[9], stamp) && lines[9].ends_with(" hello")) << lines[9];
    EXPECT_TRUE(lines[10].ends_with(" error: it broke")) << lines[10];

    // The next run drops the oldest kept one and keeps the rest as they were.
    ASSERT_TRUE(Log::setFile(path));
    Log::setFile("");
    const std::vector<std::string> next = linesOf(path);
    ASSERT_EQ(next.size(), lines.size() - 2 + 1);
    EXPECT_EQ(next[0], std::string(Log::kRunMarker) + "run 5 ===");
    EXPECT_EQ(std::vector<std::string>(next.begin(), next.end() - 1),
              std::vector<std::string>(lines.begin() + 2, lines.end()));
}

TEST(LogFile, APipeInThePlaceOfTheLogIsRefusedWithoutBlocking) {
    test::TempDir dir;
    ASSERT_EQ(::mkfifo(dir.file("log.txt").c_str(), 0600), 0);
    EXPECT_FALSE(Log::setFile(dir.file("log.txt")));
    EXPECT_EQ(files::kindOf(dir.file("log.txt")), files::Kind::Special);
}

}  // namespace
}  // namespace md
