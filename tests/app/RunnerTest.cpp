// The headless runner at its edges: a signal ends the run with its outputs written, saves that
// failed make the run fail, and outputs into a folder that does not exist are refused at once.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include "app/Runner.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Notice.h"
#include "progression/SaveSystem.h"

namespace md {
namespace {

// Changes a setting and then sends the process a signal, as a user pressing Ctrl-C would.
class RaiseSignal : public Component {
    MD_COMPONENT(RaiseSignal, Component)
    int signal = SIGTERM;
    // Counted in this component's own updates, starting at 1: with 5, the first four updates do
    // nothing and the fifth raises.
    int atFrame = 1;
    int frames = 0;
    static void describe(ClassBuilder<RaiseSignal>& b) {
        b.field("signal", &RaiseSignal::signal).field("atFrame", &RaiseSignal::atFrame);
    }
    void Update() override {
        // The test is for equality, so later updates do not raise again if the run goes on for
        // further frames.
        if (++frames != atFrame) return;
        // The setting is changed before the signal, so finding it on disk afterwards shows that
        // the stopped run still saved its settings. std::raise returns only after a handler has
        // run; with the default action in place it would end the test process itself.
        Settings::shared().setFloat("signalTest", 0.25f);
        std::raise(signal);
    }
};
MD_REGISTER_COMPONENT(RaiseSignal)

class RunnerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The folder lies in the build tree under the test's name, and TearDown leaves it there,
        // so the outputs can be looked at after a failure. That is why a new start has to clear it
        // first.
        dir_ = std::string(MD_BINARY_DIR) + "/test-runner-edges/" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ + "/data");
        previousRoot_ = Assets::root();
        Log::setConsoleLevel(LogLevel::Error);
        // The listener captures this fixture, so TearDown must take it off before the fixture is
        // destroyed. Errors pile up across the runs of one test, so a test that counts them clears
        // the list between runs.
        Log::setListener([this](LogLevel level, std::string_view line) {
            if (level == LogLevel::Error) errors_.emplace_back(line);
        });
    }
    void TearDown() override {
        Log::setListener(nullptr);
        Log::setFile("");
        Log::setConsoleLevel(LogLevel::Info);
        Assets::setRoot(previousRoot_);
        Assets::setOverlay("");
    }
    RunOptions headless(const std::string& scene, long frames) const {
        RunOptions o;
        o.scene = scene;
        o.headless = true;
        o.frames = frames;
        o.dataDir = dir_ + "/data";
        return o;
    }
    bool loggedError(std::string_view text) const {
        for (const std::string& e : errors_)
            if (e.find(text) != std::string::npos) return true;
        return false;
    }

    std::string dir_;
    std::vector<std::string> errors_;

  private:
    std::string previousRoot_;
};

TEST_F(RunnerTest, ASignalEndsTheRunAfterItsFrameWithItsOutputsWrittenAndSettingsSaved) {
    struct Case {
        int signal;
        int exitCode;
    };
    // The exit code is 128 plus the signal number: SIGTERM is 15 and gives 143, SIGINT is 2 and
    // gives 130.
    for (const Case c : {Case{SIGTERM, 143}, Case{SIGINT, 130}}) {
        SCOPED_TRACE(c.signal);
        std::filesystem::create_directories(dir_ + "/assets/scenes");
        std::ofstream(dir_ + "/assets/scenes/Stop.json")
            << R"({"objects": [{"name": "Camera", "components": [{"type": "Camera"}]},
                  {"name": "Stopper", "components": [{"type": "RaiseSignal", "atFrame": 5,
                   "signal": )"
            << c.signal << "}]}]}";
        Assets::setRoot(dir_ + "/assets");
        RunOptions o = headless("Stop", 100000);
        o.dumpState = dir_ + "/dump.json";
        o.screenshot = dir_ + "/last.png";
        // Both signals write to the same paths; without this, the second pass could find the first
        // pass's files and succeed on them.
        std::filesystem::remove(o.dumpState);
        std::filesystem::remove(o.screenshot);

        EXPECT_EQ(runGame(o), c.exitCode);
        auto dump = files::read(o.dumpState, 1 << 20);
        ASSERT_TRUE(dump);
        EXPECT_EQ(Json::parse(*dump)["frame"], 5) << "stopped at the end of the frame it came in";
        EXPECT_TRUE(files::exists(o.screenshot));
        // What a closed window saves is saved too.
        auto settings = files::read(Settings::shared().path(), 1 << 20);
        ASSERT_TRUE(settings);
        EXPECT_NE(settings->find("\"signalTest\""), std::string::npos) << *settings;
        // The process's own handling is back once the run is over.
        struct sigaction now {};
        ::sigaction(c.signal, nullptr, &now);
        // With a null new action, sigaction only reads the current one.
        EXPECT_EQ(now.sa_handler, SIG_DFL);
    }
}

TEST_F(RunnerTest, AHeadlessRunWhoseSaveFailedExitsNonZeroAndThePlayerIsTold) {
    // A folder in the profile's place: every save of the run fails.
    std::filesystem::create_directories(dir_ + "/data/player.data");
    Assets::setOverlay(std::string(MD_TEST_DIR) + "/run/chain");
    RunOptions o = headless("test/ChainA", 50);  // the run gains gems (and saves) at 0.5 s
    o.dumpState = dir_ + "/dump.json";
    EXPECT_EQ(runGame(o), 1);
    EXPECT_TRUE(loggedError("Not saved: cannot write " + dir_ + "/data/player.data"));
    EXPECT_TRUE(loggedError("failed during this run"));
    EXPECT_TRUE(files::isDirectory(dir_ + "/data/player.data")) << "left where it was";

    // The same run with somewhere to save succeeds.
    std::filesystem::remove(dir_ + "/data/player.data");
    // std::filesystem::remove takes away a directory only when it is empty and throws otherwise,
    // so getting here also shows that the failed run put nothing inside.
    errors_.clear();
    EXPECT_EQ(runGame(o), 0);
    // The streamed message is evaluated only when the check fails, so front() is never called on
    // an empty list.
    EXPECT_TRUE(errors_.empty()) << errors_.front();
    EXPECT_EQ(SaveSystem::failedSaves(), 0);
}

TEST_F(RunnerTest, AnOutputIntoAMissingFolderIsRefusedBeforeTheRunNamingTheFile) {
    const std::string missing = dir_ + "/no such folder";
    for (bool dump : {true, false}) {
        SCOPED_TRACE(dump);
        RunOptions o = headless("CoreDemo", 600);
        const std::string file = missing + (dump ? "/state.json" : "/last.png");
        (dump ? o.dumpState : o.screenshot) = file;
        errors_.clear();
        // Exit code 2 sets a refused option apart from the 1 of a run that failed, as with the
        // lost save above.
        EXPECT_EQ(runGame(o), 2);
        ASSERT_EQ(errors_.size(), 1u);
        EXPECT_EQ(errors_[0], std::string(dump ? "--dump-state" : "--screenshot") +
                                  ": cannot write " + file + ": the folder " + missing +
                                  " does not exist");
    }
}

}  // namespace
}  // namespace md
