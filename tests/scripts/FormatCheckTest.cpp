/*
 * Runs the check-format script through a shell and judges it by exit status and printed text,
 * first with no arguments and then on small folders written for the purpose.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct CheckRun {
    // Stays -1 when the pipe cannot be opened or the command does not exit normally, so it matches
    // neither the 0 nor the 1 the tests expect.
    int status = -1;
    std::string output;
};

// Pastes args into the shell line unchanged, so a caller must quote its own paths; 2>&1 brings the
// error messages into output as well.
CheckRun runCheck(const std::string& args) {
    const std::string command =
        "'" + std::string(MD_TEST_DIR) + "/../scripts/check-format' " + args + " 2>&1";
    CheckRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe)) run.output += buffer.data();
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

void writeFile(const fs::path& path, const std::string& text) {
    std::ofstream(path) << text;
}

}  // namespace

// The layout of the code is kept by the tool, so a review never argues about it.
TEST(FormatCheck, TheProjectSourcesFollowTheClangFormatLayout) {
    const CheckRun run = runCheck("");
    EXPECT_EQ(run.status, 0) << run.output;
}

TEST(FormatCheck, NamesTheFileThatDiffersAndPassesAWellFormattedOne) {
    // The process id keeps test processes that run at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("md-format-" + std::to_string(::getpid()));
    fs::create_directories(dir / "ok");
    fs::create_directories(dir / "mixed");
    writeFile(dir / "ok" / "good.cpp", "int answer() {\n    return 42;\n}\n");
    writeFile(dir / "mixed" / "good.cpp", "int answer() {\n    return 42;\n}\n");
    writeFile(dir / "mixed" / "bad.cpp", "int  answer( ){return 42;}\n");

    const CheckRun ok = runCheck("'" + (dir / "ok").string() + "'");
    EXPECT_EQ(ok.status, 0) << ok.output;

    const CheckRun mixed = runCheck("'" + (dir / "mixed").string() + "'");
    EXPECT_EQ(mixed.status, 1) << mixed.output;
    EXPECT_NE(mixed.output.find("mixed/bad.cpp"), std::string::npos) << mixed.output;
    EXPECT_EQ(mixed.output.find("mixed/good.cpp"), std::string::npos) << mixed.output;
    fs::remove_all(dir);
}
