/*
 * Runs the scene load as a coroutine started from Start, copying the operation's progress to the
 * bar once a frame until it is done or the component is gone.
 */
#include "ui/LoadingController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace md {

float LoadingController::fillFor(float progress) {
    if (!std::isfinite(progress)) return 0;
    // Progress 0.45 gives half a bar, and 0.9 or more a full one.
    return std::clamp(progress / kFullAt, 0.0f, 1.0f);
}

void LoadingController::Start() {
    if (Image* bar = loadBarFill.get()) bar->fillAmount = 0;
    StartCoroutine(load());
}

Routine LoadingController::load() {
    Ref<LoadingController> self(this);
    co_await Wait(kStartDelay);
    if (!self) co_return;
    std::shared_ptr<SceneLoadOperation> op = SceneManager::LoadSceneAsync(sceneName);
    if (!op) co_return;
    while (self && !op->isDone) {
        if (Image* bar = loadBarFill.get()) bar->fillAmount = fillFor(op->progress);
        co_await NextFrame();
    }
    if (!op->error.empty()) Log::error("loading " + sceneName + ": " + op->error);
}

MD_REGISTER_COMPONENT(LoadingController)

}  // namespace md
