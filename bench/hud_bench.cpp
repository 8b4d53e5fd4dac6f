// What the HUD costs a frame: the small level played through the HUD template ("test/HUD Level",
// the Fox, two enemies, every HUD element), one iteration being one 1/60 s frame drawn offscreen
// at 1280x720 as a headless run draws it.
//   BM_LevelWithHud     the engine frame and the drawing with the HUD up;
//   BM_LevelWithoutHud  the same with the HUD's object switched off.
// The ratio of the two is printed after the table.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/DataFolder.h"
#include "engine/render/Presenter.h"
#include "ui/UIController.h"

#include "RatioSummary.h"

namespace md {
namespace {

constexpr double kStep = 1.0 / 60.0;

std::unique_ptr<Presenter> openPresenter() {
    std::unique_ptr<Presenter> p = createPresenter();
    PresenterOptions o;
    o.headless = true;
    std::string error;
    if (!p || !p->open(o, &error)) return nullptr;
    return p;
}

void runLevel(benchmark::State& state, bool hud) {
    Log::setConsoleLevel(LogLevel::Error);
    static std::unique_ptr<Presenter> presenter = openPresenter();
    if (!presenter) {
        state.SkipWithError("no headless presenter");
        return;
    }
    Input::setScreenSize(1280, 720);
    Engine::get().reset();
    std::string error;
    if (!Engine::get().loadSceneNow("test/HUD Level", &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    // Past the opening fade, so both cases draw the same level.
    for (int i = 0; i < 180; ++i) Engine::get().frame(kStep);
    if (!hud)
        if (UIController* ui = UIController::instance.get()) ui->gameObject()->SetActive(false);
    for (auto _ : state) {
        Input::beginFrame();
        Engine::get().frame(kStep);
        presenter->draw();
    }
}

void BM_LevelWithHud(benchmark::State& state) {
    runLevel(state, true);
}
BENCHMARK(BM_LevelWithHud)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_LevelWithoutHud(benchmark::State& state) {
    runLevel(state, false);
}
BENCHMARK(BM_LevelWithoutHud)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
}  // namespace md

int main(int argc, char** argv) {
    // The level saves the profile; keep it away from the player's own.
    md::DataFolder::setOverride(
        (std::filesystem::temp_directory_path() / "marrowdeep-hud-bench").string());
    return md::bench::runWithSummary(argc, argv, [](const md::bench::CaseTimes& t) {
        const double with = t("BM_LevelWithHud"), without = t("BM_LevelWithoutHud");
        if (with <= 0 || without <= 0) return;
        std::printf("\nLevel frame: with the HUD %.3f ms, without %.3f ms, ratio %.2f\n", with,
                    without, with / without);
    });
}
