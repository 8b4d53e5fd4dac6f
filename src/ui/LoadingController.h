#pragma once
// The loading screen: a second after it starts it loads `sceneName` in the background and fills
// its bar with the progress (the load reports up to 0.9 until the scene takes over, so 0.9 is a
// full bar).
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

namespace md {

class LoadingController : public Component {
    MD_COMPONENT(LoadingController, Component)
    Ref<Image> loadBarFill;
    std::string sceneName;

    static constexpr float kStartDelay = 1;
    static constexpr float kFullAt = 0.9f;

    static void describe(ClassBuilder<LoadingController>& b) {
        b.field("loadBarFill", &LoadingController::loadBarFill)
            .field("sceneName", &LoadingController::sceneName);
    }
    void Start() override;

    // The bar's fill for a load progress.
    static float fillFor(float progress);

  private:
    Routine load();
};

}  // namespace md
