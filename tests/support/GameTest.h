/*
 * SetUp points DataFolder at a new temporary directory before it resets the SaveSystem session,
 * then installs a log listener that feeds two lists. Tests query those lists through logged,
 * loggedCount and errors, and clearLog empties both in mid-test. A derived fixture calls this
 * SetUp first, since the folder and the listener exist only after it.
 */
#pragma once
// Set-up for tests of game behaviours: the engine test's clean world plus a fresh data folder
// (so each test starts without a profile file), and the log lines of every level.
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/DataFolder.h"
#include "progression/SaveSystem.h"
#include "support/EngineTest.h"

namespace md::test {

class GameTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::string pattern = (std::filesystem::temp_directory_path() / "md-game-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's in place, so the path is copied only after
        // this call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr) << "cannot create " << pattern;
        dataDir_ = pattern;
        DataFolder::setOverride(dataDir_);
        SaveSystem::resetSession();
        Log::setListener([this](LogLevel level, std::string_view line) {
            lines_.emplace_back(line);
            if (level == LogLevel::Error) errors_.emplace_back(line);
        });
    }
    void TearDown() override {
        // The world goes down while the override still stands, so a data path looked up meanwhile
        // leads to the temporary folder.
        EngineTest::TearDown();
        DataFolder::reset();
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }

    const std::string& dataDir() const { return dataDir_; }
    std::string dataFile(std::string_view name) const { return dataDir_ + "/" + std::string(name); }
    const std::vector<std::string>& errors() const { return errors_; }
    bool logged(std::string_view text) const { return loggedCount(text) > 0; }
    // Counts lines, not occurrences: a line holding the text twice adds 1.
    int loggedCount(std::string_view text) const {
        int n = 0;
        for (const std::string& l : lines_) n += l.find(text) != std::string::npos;
        return n;
    }
    void clearLog() {
        lines_.clear();
        errors_.clear();
    }

  private:
    std::string dataDir_;
    std::vector<std::string> lines_, errors_;
};

}  // namespace md::test
