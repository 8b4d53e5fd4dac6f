#pragma once
// Shared set-up for tests that run the engine: a clean world before and after each test, and a
// way to step frames at the fixed 1/60 s delta the headless runner uses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneLoader.h"

namespace md::test {

inline constexpr double kFrame = 1.0 / 60.0;

class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::get().reset();
        Random::seed(1);
        previousRoot_ = Assets::root();
        Log::setConsoleLevel(LogLevel::Error);
        errors_.clear();
        Log::setListener([this](LogLevel level, std::string_view line) {
            if (level == LogLevel::Error) errors_.emplace_back(line);
        });
    }
    void TearDown() override {
        Engine::get().reset();
        Log::setListener(nullptr);
        Log::setConsoleLevel(LogLevel::Info);
        Assets::setRoot(previousRoot_);
    }
    static void frames(int n, double dt = kFrame) {
        for (int i = 0; i < n; ++i) Engine::get().frame(dt);
    }
    // Test data under tests/<dir>/assets.
    static void useTestAssets(const std::string& dir) {
        std::string root = MD_TEST_DIR;
        root += "/" + dir;
        Assets::setRoot(root);
    }
    const std::vector<std::string>& loggedErrors() const { return errors_; }

  private:
    std::string previousRoot_;
    std::vector<std::string> errors_;
};

}  // namespace md::test
