#pragma once
// Interface tests: a canvas built in code, elements placed by anchors, and touches fed through
// Input exactly as the platform or an --input script would, one frame at a time.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/input/DesktopControls.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineTest.h"

namespace md::test {

class UiTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        Input::reset();
        Input::setScreenSize(1280, 720);
        DesktopControls::get().setBindings(Bindings::defaults());
        canvas_ = Engine::get().createObject("Canvas");
        canvas_->AddComponent<Canvas>();
    }
    void TearDown() override {
        Input::reset();
        Input::setScreenSize(1280, 720);
        EngineTest::TearDown();
    }

    // An element under `parent` (the canvas by default) with a plain image to catch pointers.
    GameObject* element(const std::string& name, Vec2 anchor, Vec2 position, Vec2 size,
                        GameObject* parent = nullptr) {
        GameObject* o = Engine::get().createObject(name, &(parent ? parent : canvas_)->transform());
        auto* rt = o->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = anchor;
        rt->sizeDelta = size;
        rt->setAnchoredPosition(position);
        o->AddComponent<Image>();
        return o;
    }

    // One frame with the given input changes applied before it (y measured from the top, as
    // the platform reports it).
    template <class Fn>
    void step(Fn&& input) {
        Input::beginFrame();
        input();
        frames(1);
    }
    void step() {
        Input::beginFrame();
        frames(1);
    }
    // Screen points with y up (where the interface's world positions live) to Input's y down.
    static Vec2 down(Vec2 yUp) {
        return {yUp.x, static_cast<float>(Input::screenHeight()) - yUp.y};
    }

    GameObject* canvas() const { return canvas_; }

  private:
    GameObject* canvas_ = nullptr;
};

}  // namespace md::test
