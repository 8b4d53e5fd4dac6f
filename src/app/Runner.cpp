#include "app/Runner.h"

#include <chrono>
#include <cstdio>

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
#include "engine/platform/DataFolder.h"
#include "engine/platform/Settings.h"
#include "engine/render/Presenter.h"

namespace md {
namespace {

constexpr double kHeadlessDelta = 1.0 / 60.0;

double nowSeconds() {
    using clock = std::chrono::steady_clock;
    return std::chrono::duration<double>(clock::now().time_since_epoch()).count();
}

}  // namespace

int runGame(const RunOptions& options) {
    if (options.headless && options.frames < 0) {
        Log::error("--headless needs --frames N");
        return 2;
    }
    if (options.noDraw && !options.headless) {
        Log::error("--no-draw needs --headless");
        return 2;
    }
    if (!options.dataDir.empty()) DataFolder::setOverride(options.dataDir);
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

    Input::setScreenSize(options.width, options.height);
    std::unique_ptr<Presenter> presenter = createPresenter();
    if (presenter) {
        PresenterOptions po;
        po.headless = options.headless;
        po.width = options.width;
        po.height = options.height;
        po.fullscreen = options.fullscreen;
        po.screenshotFolder = files::join(dataDir, "screenshots");
        const int cap = Settings::shared().getInt("frameCap", 60);
        if (cap != 30 && cap != 60)
            Log::warning("setting frameCap must be 30 or 60, not " + std::to_string(cap));
        po.frameCap = cap == 30 ? 30 : 60;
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
    Audio::setMasterVolume(Settings::shared().getFloat("volume", 1.0f));

    std::string error;
    if (!Engine::get().loadSceneNow(options.scene, &error)) {
        Log::error(error);
        Audio::close();
        if (presenter) presenter->close();
        return 1;
    }

    int exitCode = 0;
    if (!options.screenshotDir.empty()) files::createDirectories(options.screenshotDir);
    double lastStart = nowSeconds();
    for (long frame = 1; options.frames < 0 || frame <= options.frames; ++frame) {
        const double frameStart = nowSeconds();
        Input::beginFrame();
        script.apply(frame);
        if (presenter && !presenter->pumpEvents()) break;
        double dt = options.headless ? kHeadlessDelta : frameStart - lastStart;
        if (frame == 1 && !options.headless) dt = kHeadlessDelta;
        lastStart = frameStart;
        const std::uint64_t loadsBefore = Engine::get().sceneLoadCount();
        Engine::get().frame(dt);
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
            if (!options.headless) presenter->waitForNextFrame(frameStart);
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
    Engine::get().reset();
    Audio::close();
    if (presenter) presenter->close();
    return exitCode;
}

}  // namespace md
