#include "app/Runner.h"

#include <signal.h>
#include <time.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>

#include "app/Autoplay.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/StateDump.h"
#include "engine/input/Bindings.h"
#include "engine/input/DesktopControls.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/localization/Localization.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Settings.h"
#include "engine/render/Presenter.h"
#include "progression/SaveSystem.h"
#include "ui/GameSettings.h"

namespace md {
namespace {

constexpr double kHeadlessDelta = 1.0 / 60.0;

double nowSeconds() {
    using clock = std::chrono::steady_clock;
    return std::chrono::duration<double>(clock::now().time_since_epoch()).count();
}

// CPU time of this thread: what a frame costs, without what other processes took from it.
double threadCpuSeconds() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// What --timings logs: a span of work in thread CPU and wall milliseconds.
class Span {
  public:
    Span() : cpu_(threadCpuSeconds()), wall_(nowSeconds()) {}
    std::string text() const {
        char out[96];
        std::snprintf(out, sizeof out, "%.1f ms CPU, %.1f ms wall",
                      (threadCpuSeconds() - cpu_) * 1e3, (nowSeconds() - wall_) * 1e3);
        return out;
    }

  private:
    double cpu_, wall_;
};

volatile std::sig_atomic_t stopSignal = 0;

extern "C" void onStopSignal(int signal) {
    stopSignal = signal;
}

// SIGINT and SIGTERM end the run at the end of the frame under way, through the same steps as a
// closed window, so that a stopped run still writes what it was asked to. Installed before the
// platform starts, which then leaves them alone (it would turn them into a quit event that a
// headless run never reads); a second signal ends the process at once. The previous handlers
// come back when the run ends.
class StopSignals {
  public:
    StopSignals() {
        stopSignal = 0;
        struct sigaction action {};
        action.sa_handler = onStopSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND;
        ::sigaction(SIGINT, &action, &previousInt_);
        ::sigaction(SIGTERM, &action, &previousTerm_);
    }
    ~StopSignals() {
        ::sigaction(SIGINT, &previousInt_, nullptr);
        ::sigaction(SIGTERM, &previousTerm_, nullptr);
    }
    int received() const { return stopSignal; }

  private:
    struct sigaction previousInt_ {};
    struct sigaction previousTerm_ {};
};

// An output file asked for on the command line goes into a folder that exists: better said at
// the start than after a long run.
bool outputFolderReady(const char* flag, const std::string& file) {
    if (file.empty()) return true;
    const auto slash = file.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "."
                               : slash == 0               ? "/"
                                                          : file.substr(0, slash);
    if (files::isDirectory(folder)) return true;
    Log::error(std::string(flag) + ": cannot write " + file + ": " +
               (files::kindOf(folder) == files::Kind::Missing
                    ? "the folder " + folder + " does not exist"
                    : folder + " is not a folder"));
    return false;
}

// Saves are written by the background writer while the game runs; every way out of the run
// waits for what it still holds.
class BackgroundSaves {
  public:
    BackgroundSaves() { SaveSystem::startWriter(); }
    ~BackgroundSaves() { SaveSystem::stopWriter(); }
};

}  // namespace

int runGame(const RunOptions& options) {
    if (options.headless && options.frames < 0) {
        Log::error("--headless needs --frames N");
        return 2;
    }
    if (!outputFolderReady("--dump-state", options.dumpState) ||
        !outputFolderReady("--screenshot", options.screenshot))
        return 2;
    const Span sinceStart;
    StopSignals signals;
    SaveSystem::resetSession();
    if (options.noDraw && !options.headless) {
        Log::error("--no-draw needs --headless");
        return 2;
    }
    if (!options.dataDir.empty()) DataFolder::setOverride(options.dataDir);
    BackgroundSaves saves;
    const std::string dataDir = DataFolder::persistentDataPath();
    if (!Log::setFile(files::join(dataDir, "log.txt")))
        Log::warning("cannot write the log file in " + dataDir);

    Random::seed(options.seed
                     ? *options.seed
                     : (options.headless
                            ? 0
                            : static_cast<std::uint64_t>(
                                  std::chrono::system_clock::now().time_since_epoch().count())));

    InputScript script;
    if (!options.inputFile.empty()) {
        std::string error;
        if (!script.load(options.inputFile, &error)) {
            Log::error("--input: " + error);
            return 1;
        }
    }

    DesktopControls::get().setBindings(
        Bindings::loadOrCreate(files::join(dataDir, "bindings.json")));

    Settings::shared().reportOutOfDomain(Localization::shared().localeCount());
    // The language the player chose last time (a damaged value counts as none chosen).
    GameSettings::applyLanguage();

    Input::setScreenSize(options.width, options.height);
    std::unique_ptr<Presenter> presenter = createPresenter();
    if (presenter) {
        PresenterOptions po;
        po.headless = options.headless;
        po.width = options.width;
        po.height = options.height;
        po.fullscreen = options.fullscreen;
        po.screenshotFolder = files::join(dataDir, "screenshots");
        // The player's cap is applied through the screen, so a change in the settings panel
        // takes at once.
        po.frameCap = 60;
        std::string error;
        if (!presenter->open(po, &error)) {
            Log::error(error);
            return 1;
        }
    } else if (!options.headless) {
        Log::error("this build has no window; run with --headless --frames N");
        return 1;
    }
    Audio::open(options.headless);
    GameSettings::applyAudio();
    GameSettings::applyFrameCap();

    std::string error;
    const Span load;
    if (!Engine::get().loadSceneNow(options.scene, &error)) {
        Log::error(error);
        Audio::close();
        if (presenter) presenter->close();
        return 1;
    }

    if (options.timings)
        Log::info("timings: scene " + Engine::get().activeSceneName() + " loaded in " +
                  load.text());

    std::unique_ptr<Autoplay> bot;
    if (options.autoplay) bot = std::make_unique<Autoplay>(options.seed.value_or(0));

    int exitCode = 0;
    if (!options.screenshotDir.empty()) files::createDirectories(options.screenshotDir);
    double lastStart = nowSeconds();
    long switchedAt = -1;
    for (long frame = 1; options.frames < 0 || frame <= options.frames; ++frame) {
        const double frameStart = nowSeconds();
        const Span frameSpan;
        Input::beginFrame();
        script.apply(frame);
        if (presenter && !presenter->pumpEvents()) break;
        if (bot) bot->drive();
        double dt = options.headless ? kHeadlessDelta : frameStart - lastStart;
        if (frame == 1 && !options.headless) dt = kHeadlessDelta;
        lastStart = frameStart;
        const std::uint64_t loadsBefore = Engine::get().sceneLoadCount();
        Engine::get().frame(dt);
        SaveSystem::pollOutcomes();
        // Settings changed during play are written when a scene changes and at exit, not on
        // every slider step.
        if (Engine::get().sceneLoadCount() != loadsBefore && Settings::shared().isDirty())
            Settings::shared().save();
        if (presenter) {
            const bool shotDue =
                options.screenshotEvery > 0 && frame % options.screenshotEvery == 0;
            const bool lastShot = !options.screenshot.empty() && frame == options.frames;
            if (!options.noDraw || shotDue || lastShot) presenter->draw();
            if (shotDue) {
                char name[32];
                std::snprintf(name, sizeof name, "frame-%06ld.png", frame);
                if (!presenter->saveScreenshot(files::join(options.screenshotDir, name), &error))
                    Log::error(error);
            }
        }
        if (options.timings) {
            if (frame == 1)
                Log::info("timings: first frame " + frameSpan.text() + "; start to first frame " +
                          sinceStart.text());
            else if (Engine::get().sceneLoadCount() != loadsBefore)
                Log::info("timings: frame " + std::to_string(frame) + " switched to " +
                          Engine::get().activeSceneName() + " in " + frameSpan.text());
            else if (frame == switchedAt + 1)
                Log::info("timings: the first frame of " + Engine::get().activeSceneName() +
                          " in " + frameSpan.text());
        }
        if (Engine::get().sceneLoadCount() != loadsBefore) switchedAt = frame;
        if (presenter && !options.headless) presenter->waitForNextFrame(frameStart);
        if (signals.received()) {
            Log::info(std::string(signals.received() == SIGINT ? "SIGINT" : "SIGTERM") +
                      ": the run stops after frame " + std::to_string(frame));
            break;
        }
    }

    if (!options.screenshot.empty()) {
        if (!presenter) {
            Log::error("--screenshot: this build has no renderer");
            exitCode = 1;
        } else if (!presenter->saveScreenshot(options.screenshot, &error)) {
            Log::error(error);
            exitCode = 1;
        }
    }
    if (!options.dumpState.empty() && !writeStateDump(options.dumpState, &error)) {
        Log::error("--dump-state: " + error);
        exitCode = 1;
    }
    if (Settings::shared().isDirty()) Settings::shared().save();
    // Quitting waits for the saves still on their way, so that their outcome counts below.
    SaveSystem::stopWriter();
    // A scripted run that lost progress has failed, even though it played to the end; the player
    // of a windowed run has been told on screen.
    if (const int failed = SaveSystem::failedSaves(); failed > 0) {
        Log::error(std::to_string(failed) + (failed == 1 ? " save" : " saves") +
                   " failed during this run; the progress they carried is not on disk");
        if (options.headless && exitCode == 0) exitCode = 1;
    }
    if (signals.received()) exitCode = 128 + signals.received();
    Engine::get().reset();
    Audio::close();
    if (presenter) presenter->close();
    return exitCode;
}

}  // namespace md
