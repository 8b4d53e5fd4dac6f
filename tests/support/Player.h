#pragma once
// A player's hands on the shipped scenes: stepping frames with fresh input, tapping keys,
// pressing the buttons on screen by their path, and waiting for a scene.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/MainQueue.h"
#include "engine/input/DesktopControls.h"
#include "engine/input/Input.h"
#include "engine/platform/services/OfflineAdvertising.h"
#include "engine/platform/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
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

// A mouse click on an on-screen button, as a player in a window makes it.
inline void click(const std::string& path) {
    GameObject* o = find(path);
    ASSERT_TRUE(o && o->activeInHierarchy()) << path << " is not on screen";
    const Vec2 at = o->GetComponent<RectTransform>()->screenPosition();
    Input::beginFrame();
    Input::setMousePosition({at.x, static_cast<float>(Input::screenHeight()) - at.y});
    Input::setMouseButton(0, true);
    Engine::get().frame(kFrame);
    Input::beginFrame();
    Input::setMouseButton(0, false);
    Engine::get().frame(kFrame);
}

// A desktop player's session on the shipped scenes: a 1280 by 720 screen, the default bindings,
// nothing held down, and the offline advertisements answering at once (a fixture may change
// `advertising` before its set-up runs).
class DesktopGameTest : public GameTest {
  protected:
    DesktopGameTest() { advertising.callbackDelay = 0; }
    void SetUp() override {
        GameTest::SetUp();
        Input::reset();
        Input::setScreenSize(1280, 720);
        DesktopControls::get().setBindings(Bindings::defaults());
        MainQueue::clear();
        services::install(nullptr, nullptr,
                          std::make_unique<services::OfflineAdvertising>(advertising));
    }
    void TearDown() override {
        Input::reset();
        DesktopControls::get().reset();
        GameTest::TearDown();
        services::uninstall();
        MainQueue::clear();
    }

    services::AdvertisingConfig advertising;
};

}  // namespace md::test
