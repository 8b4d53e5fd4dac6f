// Sticks, buttons and sliders driven by touches through Input, as the platform or an --input
// script delivers them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneLoader.h"
#include "engine/input/DesktopControls.h"
#include "engine/ui/Button.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Slider.h"
#include "support/UiTest.h"

namespace md {
namespace {

std::vector<std::string>& calls() {
    static std::vector<std::string> c;
    return c;
}

// A held button, the way a fire button extends the base handling.
class HoldButton : public Button {
    MD_COMPONENT(HoldButton, Button)
    bool pressed = false;
    void OnPointerDown(const PointerEventData& e) override {
        Button::OnPointerDown(e);
        calls().push_back(isPressed() ? "down after base" : "down before base");
        pressed = true;
    }
    void OnPointerUp(const PointerEventData& e) override {
        Button::OnPointerUp(e);
        calls().push_back("up");
        pressed = false;
    }
};
MD_REGISTER_COMPONENT(HoldButton)

// A stick that ignores pointer-down (only drags move it), like a game's own stick type.
class DragOnlyStick : public Joystick {
    MD_COMPONENT(DragOnlyStick, Joystick)
    void OnPointerDown(const PointerEventData&) override {}
};
MD_REGISTER_COMPONENT(DragOnlyStick)

class Receiver : public Component {
    MD_COMPONENT(Receiver, Component)
    float last = -1;
    void Clicked() { calls().push_back("clicked"); }
    void Volume(float v) { last = v; }
    static void describe(ClassBuilder<Receiver>& b) {
        b.op("Clicked", &Receiver::Clicked).op("Volume", &Receiver::Volume);
    }
};
MD_REGISTER_COMPONENT(Receiver)

class ControlsTest : public test::UiTest {
  protected:
    void SetUp() override {
        test::UiTest::SetUp();
        calls().clear();
    }
    // A stick of radius 100 centred at `centre` (screen pixels, y up) with a handle.
    template <class Stick = Joystick>
    Stick* stick(const char* name, Vec2 centre) {
        GameObject* o = element(name, {0, 0}, centre, {200, 200});
        GameObject* handle = element("Handle", {0.5f, 0.5f}, {0, 0}, {80, 80}, o);
        handle->GetComponent<Image>()->raycastTarget = false;
        auto* s = o->AddComponent<Stick>();
        s->handle = handle->GetComponent<RectTransform>();
        return s;
    }
    static Vec2 handleAt(Joystick* s) { return s->handle->anchoredPosition(); }
};

TEST_F(ControlsTest, EachStickFollowsTheFingerThatStartedOnItUntilItLifts) {
    Joystick* left = stick("Left", {200, 200});
    Joystick* right = stick("Right", {1000, 200});
    frames(1);

    // Two fingers at once, one per stick.
    step([&] {
        Input::touchDown(1, down({250, 200}));
        Input::touchDown(2, down({1000, 275}));
    });
    EXPECT_FLOAT_EQ(left->Horizontal(), 0.5f);
    EXPECT_FLOAT_EQ(left->Vertical(), 0);
    EXPECT_FLOAT_EQ(right->Vertical(), 0.75f);
    EXPECT_EQ(handleAt(left), (Vec2{50, 0}));

    // A third finger landing on a held stick is ignored by it.
    step([&] { Input::touchDown(3, down({120, 200})); });
    EXPECT_FLOAT_EQ(left->Horizontal(), 0.5f);

    // The first finger slides far off its stick: it keeps driving it, cut to length 1.
    step([&] { Input::touchMove(1, down({600, 600})); });
    EXPECT_NEAR(left->Direction().magnitude(), 1, 1e-5f);
    EXPECT_NEAR(left->Horizontal(), left->Vertical(), 1e-5f);
    EXPECT_NEAR(handleAt(left).x, 70.71f, 0.01f);
    // The ignored third finger moving does nothing either.
    step([&] { Input::touchMove(3, down({100, 200})); });
    EXPECT_NEAR(left->Horizontal(), 0.7071f, 1e-4f);

    // Lifting the ignored finger changes nothing; lifting the owner releases the stick.
    step([&] { Input::touchUp(3, down({100, 200})); });
    EXPECT_NEAR(left->Horizontal(), 0.7071f, 1e-4f);
    step([&] { Input::touchUp(1, down({600, 600})); });
    EXPECT_EQ(left->Direction(), (Vec2{0, 0}));
    EXPECT_EQ(handleAt(left), (Vec2{0, 0}));
    EXPECT_FLOAT_EQ(right->Vertical(), 0.75f);  // the other finger still holds the other stick
}

TEST_F(ControlsTest, DeadZoneHandleRangeAndADerivedStickThatOnlyDrags) {
    Joystick* s = stick("Stick", {200, 200});
    s->deadZone = 0.2f;
    s->handleRange = 0.6f;
    frames(1);
    step([&] { Input::touchDown(1, down({215, 200})); });
    EXPECT_EQ(s->Direction(), (Vec2{0, 0}));  // 0.15 is inside the dead zone
    step([&] { Input::touchMove(1, down({200, 150})); });
    EXPECT_FLOAT_EQ(s->Vertical(), -0.5f);
    EXPECT_EQ(handleAt(s), (Vec2{0, -30}));  // 0.5 x radius 100 x range 0.6
    step([&] { Input::touchUp(1, down({200, 150})); });

    auto* d = stick<DragOnlyStick>("DragOnly", {700, 200});
    frames(1);
    step([&] { Input::touchDown(4, down({750, 200})); });
    EXPECT_EQ(d->Direction(), (Vec2{0, 0}));  // its pointer-down does nothing
    step([&] { Input::touchMove(4, down({760, 200})); });
    EXPECT_FLOAT_EQ(d->Horizontal(), 0.6f);
    step([&] { Input::touchUp(4, down({760, 200})); });
    EXPECT_FLOAT_EQ(d->Horizontal(), 0);
}

TEST_F(ControlsTest, ButtonsClickWhenReleasedOverThemAndRunTheBaseHandlingFirst) {
    GameObject* o = element("Fire", {0.5f, 0.5f}, {0, 0}, {100, 100});
    auto* b = o->AddComponent<HoldButton>();
    int clicks = 0;
    b->onClick.AddListener([&] { ++clicks; });
    frames(1);
    const Vec2 centre{640, 360};

    step([&] { Input::touchDown(7, down(centre)); });
    EXPECT_TRUE(b->pressed);
    EXPECT_EQ(calls(), (std::vector<std::string>{"down after base"}));
    step([&] { Input::touchUp(7, down(centre)); });
    EXPECT_FALSE(b->pressed);
    EXPECT_EQ(clicks, 1);

    // Released elsewhere: up, but no click.
    step([&] { Input::touchDown(7, down(centre)); });
    step([&] { Input::touchMove(7, down({900, 360})); });
    step([&] { Input::touchUp(7, down({900, 360})); });
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(b->pressed);

    // Not interactable: the hooks still run, the click does nothing. A tap that goes down and
    // up within one frame still counts as a tap.
    b->interactable = false;
    step([&] {
        Input::touchDown(8, down(centre));
        Input::touchUp(8, down(centre));
    });
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(calls().size(), 6u);
    // Disabled: nothing reaches it at all.
    b->interactable = true;
    b->setEnabled(false);
    step([&] { Input::touchDown(9, down(centre)); });
    step([&] { Input::touchUp(9, down(centre)); });
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(calls().size(), 6u);
}

TEST_F(ControlsTest, TheMouseIsOneFingerWhileNoFingerTouches) {
    GameObject* o = element("Button", {0.5f, 0.5f}, {0, 0}, {100, 100});
    auto* b = o->AddComponent<Button>();
    int clicks = 0;
    b->onClick.AddListener([&] { ++clicks; });
    frames(1);
    step([&] {
        Input::setMousePosition(down({640, 360}));
        Input::setMouseButton(0, true);
    });
    EXPECT_TRUE(b->isPressed());
    step([&] { Input::setMouseButton(0, false); });
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(b->isPressed());
}

TEST_F(ControlsTest, AFingersOnlyControlLetsTheMouseThroughToTheGame) {
    GameObject* o = element("Dash", {0.5f, 0.5f}, {0, 0}, {100, 100});
    auto* b = o->AddComponent<Button>();
    b->touchOnly = true;
    int clicks = 0;
    b->onClick.AddListener([&] { ++clicks; });
    frames(1);
    // The mouse over it fires as it would over the game.
    step([&] {
        Input::setMousePosition(down({640, 360}));
        Input::setMouseButton(0, true);
    });
    EXPECT_FALSE(b->isPressed());
    EXPECT_TRUE(DesktopControls::get().down("fire"));
    step([&] { Input::setMouseButton(0, false); });
    EXPECT_EQ(clicks, 0);
    // A finger still presses it.
    step([&] { Input::touchDown(1, down({640, 360})); });
    EXPECT_TRUE(b->isPressed());
    step([&] { Input::touchUp(1, down({640, 360})); });
    EXPECT_EQ(clicks, 1);
}

TEST_F(ControlsTest, ClickBindingsFromDataCallOperationsByName) {
    std::vector<GameObject*> roots;
    std::string errors;
    ASSERT_TRUE(SceneBuilder::buildSceneFromText(R"({"objects": [
        {"name": "HUD", "components": [{"type": "Receiver"}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
          {"name": "Go", "components": [
            {"type": "RectTransform", "sizeDelta": [100, 100]}, {"type": "Image"},
            {"type": "Button", "onClick": ["/HUD.Clicked",
              {"target": "/HUD", "component": "Receiver", "operation": "Clicked"}]}]},
          {"name": "Volume", "components": [
            {"type": "RectTransform", "sizeDelta": [200, 20]}, {"type": "Image"},
            {"type": "Slider", "maxValue": 2, "onValueChanged": ["/HUD.Volume"]}]}
        ]}]})",
                                                 "bindings.json", roots, errors))
        << errors;
    for (GameObject* r : roots) Engine::get().adopt(r, nullptr, false);
    GameObject* go = nullptr;
    Slider* volume = nullptr;
    Receiver* hud = nullptr;
    for (GameObject* o : Engine::get().objects()) {
        if (o && o->name == "Go") go = o;
        if (o && o->name == "Volume") volume = o->GetComponent<Slider>();
        if (o && o->name == "HUD") hud = o->GetComponent<Receiver>();
    }
    ASSERT_TRUE(go && volume && hud);
    go->GetComponent<Button>()->Press();
    EXPECT_EQ(calls(), (std::vector<std::string>{"clicked", "clicked"}));

    // The slider passes its value; it clamps, and only a change is reported.
    volume->setValue(5);
    EXPECT_FLOAT_EQ(volume->value(), 2);
    EXPECT_FLOAT_EQ(hud->last, 2);
    hud->last = -1;
    volume->setValue(2);
    EXPECT_FLOAT_EQ(hud->last, -1);
    volume->SetValueWithoutNotify(1);
    EXPECT_FLOAT_EQ(hud->last, -1);
    volume->setMaxValue(0.5f);  // pulls the value in, and says so
    EXPECT_FLOAT_EQ(hud->last, 0.5f);

    // Dragging an interactable slider sets its value from the pointer's place on the track.
    volume->setMaxValue(1);
    frames(1);
    step([&] { Input::touchDown(1, down({640 + 50, 360})); });  // three quarters along
    EXPECT_NEAR(volume->value(), 0.75f, 1e-4f);
    EXPECT_NEAR(hud->last, 0.75f, 1e-4f);
    step([&] { Input::touchUp(1, down({690, 360})); });

    // Broken bindings are load errors that say what is wrong.
    struct Bad {
        const char* binding;
        const char* message;
    };
    for (Bad bad : {Bad{"\"/HUD\"", "ObjectPath.Operation"},
                    Bad{"{\"target\": \"/HUD\"}", "needs an \"operation\""},
                    Bad{"{\"target\": \"/HUD\", \"operation\": \"X\", \"component\": \"Nope\"}",
                        "unknown component \"Nope\""},
                    Bad{"\"/Nowhere.Clicked\"", "Nowhere"}}) {
        SCOPED_TRACE(bad.binding);
        std::vector<GameObject*> r;
        std::string e;
        const std::string text = std::string(R"({"objects": [{"name": "HUD"}, {"name": "B",
            "components": [{"type": "Button", "onClick": [)") +
                                 bad.binding + "]}]}]}";
        EXPECT_FALSE(SceneBuilder::buildSceneFromText(text, "bad.json", r, e));
        EXPECT_NE(e.find(bad.message), std::string::npos) << e;
    }
}

}  // namespace
}  // namespace md
