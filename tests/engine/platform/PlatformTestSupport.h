/*
 * Gives the platform tests a scratch folder, a record of log lines and a way to move time. The
 * first two work by scope: the constructor sets them up and the destructor undoes it. The log
 * listener and the main queue are shared by the whole process, so recorders must end in reverse
 * order of creation.
 */
#pragma once
// Helpers for the platform tests: a scratch folder, a log recorder and the main-loop clock.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/MainQueue.h"

namespace md::test {

class TempDir {
  public:
    TempDir() {
        // mkdtemp replaces the X characters in place, so it needs a writable buffer.
        std::string pattern = (std::filesystem::temp_directory_path() / "md-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "cannot create " << pattern;
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        // The error code form doesn't throw on a failed removal, which matters in a destructor.
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string file(std::string_view name) const { return path_ + "/" + std::string(name); }

  private:
    std::string path_;
};

// Records every log line while it lives.
class LogRecorder {
  public:
    LogRecorder() {
        // The listener holds this object's address, which is why copying is disabled. The line is
        // only a view, so its text is copied.
        previous_ = Log::setListener([this](LogLevel level, std::string_view line) {
            lines_.emplace_back(level, std::string(line));
        });
    }
    ~LogRecorder() { Log::setListener(previous_); }
    LogRecorder(const LogRecorder&) = delete;
    LogRecorder& operator=(const LogRecorder&) = delete;

    int errors() const { return count(LogLevel::Error); }
    int count(LogLevel level) const {
        int n = 0;
        for (const auto& [l, text] : lines_) n += l == level;
        return n;
    }
    bool contains(std::string_view part) const {
        for (const auto& [l, text] : lines_) {
            if (text.find(part) != std::string::npos) return true;
        }
        return false;
    }
    const std::vector<std::pair<LogLevel, std::string>>& lines() const { return lines_; }

  private:
    std::vector<std::pair<LogLevel, std::string>> lines_;
    Log::Listener previous_;
};

// Moves the main-loop clock on and runs what is due.
inline void advance(double seconds) {
    MainQueue::pump(MainQueue::now() + seconds);
}

}  // namespace md::test
