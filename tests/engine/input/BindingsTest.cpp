// The player's bindings file: created with the defaults, read over the defaults, and never lost
// when it is damaged.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/input/Bindings.h"

namespace md {
namespace {

namespace fs = std::filesystem;

// Reads and writes a real bindings file in a temporary directory and checks what ends up in the
// table, in the file and in the error log. Each test puts a file in place, or none, calls
// loadOrCreate on its path and compares the result with the defaults. Errors reach the tests
// through a log listener that the fixture installs before each test and removes after it.
class BindingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("md-bindings-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run may have left, since the first test needs the file to be
        // missing.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        path_ = (dir_ / "bindings.json").string();
        Log::setConsoleLevel(LogLevel::Error);
        // The listener holds a pointer to this fixture, so TearDown has to remove it before the
        // fixture is destroyed.
        Log::setListener([this](LogLevel level, std::string_view line) {
            if (level == LogLevel::Error) errors_.emplace_back(line);
        });
    }
    void TearDown() override {
        Log::setListener(nullptr);
        Log::setConsoleLevel(LogLevel::Info);
        fs::remove_all(dir_);
    }
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the test loads it.
    void write(const std::string& text) { std::ofstream(path_) << text; }
    // A file that cannot be opened reads as an empty string, so a missing file fails the
    // comparisons instead of stopping the test.
    std::string read(const std::string& p) const {
        std::ifstream in(p);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path dir_;
    std::string path_;
    std::vector<std::string> errors_;
};

TEST_F(BindingsTest, AMissingFileIsWrittenWithTheDefaults) {
    Bindings b = Bindings::loadOrCreate(path_);
    EXPECT_EQ(b.keyboard.at("fire"), (std::vector<std::string>{"mouse_left"}));
    for (const std::string& action : Bindings::actions()) {
        EXPECT_TRUE(b.keyboard.count(action)) << action;
        EXPECT_TRUE(b.gamepad.count(action)) << action;
    }
    ASSERT_TRUE(fs::exists(path_));
    // What was written reads back as the same table.
    std::vector<std::string> errors;
    // Parses the text directly instead of calling loadOrCreate again, so errors arrive in the
    // local list and the file is not touched.
    Bindings again = Bindings::fromJson(nlohmann::json::parse(read(path_)), &errors);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(again.keyboard, b.keyboard);
    EXPECT_EQ(again.gamepad, b.gamepad);
}

TEST_F(BindingsTest, TheFileReplacesDefaultsPerActionAndReportsWhatIsWrong) {
    write(R"({
        "keyboard": {"dash": ["left_ctrl"], "jump": ["j"], "fire": "Mouse_Left"},
        "gamepad": {"pause": ["select"], "grenade": []},
        "deadZone": 3,
        "mouseAimReach": 0.25
    })");
    Bindings b = Bindings::loadOrCreate(path_);
    EXPECT_EQ(b.keyboard.at("dash"), (std::vector<std::string>{"left_ctrl"}));
    EXPECT_TRUE(b.gamepad.at("grenade").empty());  // unbound on purpose
    // A refused entry costs only its own action: fire and pause go back to their defaults while
    // dash, from the same file, is taken over.
    EXPECT_EQ(b.keyboard.at("fire"), Bindings::defaults().keyboard.at("fire"));
    EXPECT_EQ(b.gamepad.at("pause"), Bindings::defaults().gamepad.at("pause"));
    EXPECT_FLOAT_EQ(b.deadZone, Bindings::defaults().deadZone);
    EXPECT_FLOAT_EQ(b.mouseAimReach, 0.25f);
    // One each for jump, fire, pause and deadZone. The empty grenade list is valid and adds none.
    EXPECT_EQ(errors_.size(), 4u);
    for (const char* what : {"unknown action \"jump\"", "keyboard.fire: \"Mouse_Left\"",
                             "gamepad.pause: \"select\"", "deadZone: expected a number"}) {
        bool found = false;
        for (const auto& e : errors_) found = found || e.find(what) != std::string::npos;
        EXPECT_TRUE(found) << what;
    }
    // The player's file is left as it was.
    EXPECT_NE(read(path_).find("\"jump\""), std::string::npos);
}

TEST_F(BindingsTest, ADamagedFileIsKeptAsideBeforeTheDefaultsAreWritten) {
    write("{ \"keyboard\": ");
    Bindings b = Bindings::loadOrCreate(path_);
    EXPECT_EQ(b.keyboard, Bindings::defaults().keyboard);
    // The copy must hold the damaged text exactly, so the player can still repair it by hand,
    // while the original path now holds a file with the defaults.
    EXPECT_EQ(read(path_ + ".bad"), "{ \"keyboard\": ");
    EXPECT_NE(read(path_).find("\"keyboard\""), std::string::npos);
    EXPECT_FALSE(errors_.empty());
}

}  // namespace
}  // namespace md
