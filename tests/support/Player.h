#pragma once
// A player's hands on the shipped scenes: stepping frames with fresh input, tapping keys,
// pressing the buttons on screen by their path, and waiting for a scene.
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/MainQueue.h"
#include "engine/input/DesktopControls.h"
#include "engine/input/Input.h"
#include "engine/platform/services/OfflineAdvertising.h"
#include "engine/platform/services/Services.h"
#include "engine/ui/Button.h"
#include "support/EngineTest.h"
#include "support/GameTest.h"

namespace md::test {

inline void step() {
    Input::beginFrame();
    Engine::get().frame(kFrame);
}
inline void seconds(double s) {
    for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) step();
}
// A key pressed for two frames, then let go.
inline void tap(const char* key) {
    Input::beginFrame();
    Input::setKey(key, true);
    Engine::get().frame(kFrame);
    step();
    Input::beginFrame();
    Input::setKey(key, false);
    Engine::get().frame(kFrame);
}
inline std::string scene() {
    return Engine::get().activeSceneName();
}
inline bool reach(const std::string& name, double limitSeconds) {
    for (int i = 0; i < limitSeconds * 60 && scene() != name; ++i) step();
    return scene() == name;
}
inline GameObject* find(const std::string& path) {
    for (GameObject* o : Engine::get().objects())
        if (o && !o->isTemplate() && !o->pendingDestroy() && o->path() == path) return o;
    return nullptr;
}
inline bool shown(const std::string& path) {
    GameObject* o = find(path);
    return o && o->activeInHierarchy();
}
// Presses a button as a click on it would; false when it is not on screen.
inline bool press(const std::string& path) {
    GameObject* o = find(path);
    if (!o || !o->activeInHierarchy()) return false;
    Button* b = o->GetComponent<Button>();
    if (!b) return false;
    b->Press();
    return true;
}

// A desktop player's session on the shipped scenes: a 1280 by 720 screen, the default bindings,
// nothing held down, and the offline advertisements answering at once.
class DesktopGameTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        Input::reset();
        Input::setScreenSize(1280, 720);
        DesktopControls::get().setBindings(Bindings::defaults());
        MainQueue::clear();
        services::AdvertisingConfig ads;
        ads.callbackDelay = 0;
        services::install(nullptr, nullptr, std::make_unique<services::OfflineAdvertising>(ads));
    }
    void TearDown() override {
        Input::reset();
        DesktopControls::get().reset();
        GameTest::TearDown();
        services::uninstall();
        MainQueue::clear();
    }
};

}  // namespace md::test
