#pragma once
// The demo scene's avatar: it walks with the movement stick, turns its body (mirrored by scale)
// and aims its gun with the
// aiming stick, fires bullets (a particle system) while the aiming stick is pushed to its rim or
// the fire button is held, and dashes when the dash button is clicked.
#include "engine/core/Component.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Text.h"

namespace md {

// A button that is held rather than clicked: pressed between pointer down and up.
class DemoFireButton : public Button {
    MD_COMPONENT(DemoFireButton, Button)
    bool pressed = false;
    void OnPointerDown(const PointerEventData& e) override {
        Button::OnPointerDown(e);
        pressed = true;
    }
    void OnPointerUp(const PointerEventData& e) override {
        Button::OnPointerUp(e);
        pressed = false;
    }
};

// The aiming stick's firing zone: a trigger on the interface layer that the stick's handle
// (tagged "Handle") touches when it is pushed near the rim.
class DemoFireZone : public Component {
    MD_COMPONENT(DemoFireZone, Component)
    bool touched() const { return overlaps_ > 0; }
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnTriggerExit2D(Collider2D* other) override;
    void OnDisable() override { overlaps_ = 0; }

  private:
    int overlaps_ = 0;
};

class DemoPilot : public Component {
    MD_COMPONENT(DemoPilot, Component)
    Ref<Joystick> moveStick;
    Ref<Joystick> aimStick;
    Ref<DemoFireButton> fireButton;
    Ref<DemoFireZone> fireZone;
    Ref<GameObject> body;
    Ref<GameObject> gunArm;
    Ref<ParticleSystem> bullets;
    Ref<ParticleSystem> dust;
    Ref<LineRenderer> laser;
    Ref<Text> status;
    float moveSpeed = 4;
    float dashSpeed = 12;
    float dashLength = 0.18f;
    float fireInterval = 0.12f;
    Vec2 arenaHalfSize{10, 5};

    void Update() override;
    void Dash();

    static void describe(ClassBuilder<DemoPilot>& b) {
        b.field("moveStick", &DemoPilot::moveStick)
            .field("aimStick", &DemoPilot::aimStick)
            .field("fireButton", &DemoPilot::fireButton)
            .field("fireZone", &DemoPilot::fireZone)
            .field("body", &DemoPilot::body)
            .field("gunArm", &DemoPilot::gunArm)
            .field("bullets", &DemoPilot::bullets)
            .field("dust", &DemoPilot::dust)
            .field("laser", &DemoPilot::laser)
            .field("status", &DemoPilot::status)
            .field("moveSpeed", &DemoPilot::moveSpeed)
            .field("dashSpeed", &DemoPilot::dashSpeed)
            .field("dashLength", &DemoPilot::dashLength)
            .field("fireInterval", &DemoPilot::fireInterval)
            .field("arenaHalfSize", &DemoPilot::arenaHalfSize)
            .op("Dash", &DemoPilot::Dash);
    }

  private:
    float dashLeft_ = 0;
    float fireCooldown_ = 0;
    int shots_ = 0;
    Vec2 facing_{1, 0};
};

// Scatters floor tiles over a rectangle when the scene starts (so the scene file stays short).
class DemoFloor : public Component {
    MD_COMPONENT(DemoFloor, Component)
    std::vector<std::string> frames;
    std::vector<std::string> borderFrames;
    // Every tile is an object of its own; a side past this would build more than a scene holds.
    static constexpr int kMaxSide = 256;
    int width = 24;
    int height = 14;
    std::string sortingLayer = "Ground";
    void Awake() override;
    static void describe(ClassBuilder<DemoFloor>& b) {
        b.field("frames", &DemoFloor::frames)
            .field("borderFrames", &DemoFloor::borderFrames)
            .field("width", &DemoFloor::width, 1, kMaxSide)
            .field("height", &DemoFloor::height, 1, kMaxSide)
            .field("sortingLayer", &DemoFloor::sortingLayer);
    }
};

// Cycles a sprite through frames (torches, campfires) and can bob its object up and down.
class DemoFlipbook : public Component {
    MD_COMPONENT(DemoFlipbook, Component)
    std::vector<std::string> frames;
    float framesPerSecond = 8;
    float bob = 0;
    // Blinks a label instead: its alpha pulses at this many cycles per second (0: off).
    float pulse = 0;
    void Update() override;
    static void describe(ClassBuilder<DemoFlipbook>& b) {
        b.field("frames", &DemoFlipbook::frames)
            .field("framesPerSecond", &DemoFlipbook::framesPerSecond)
            .field("bob", &DemoFlipbook::bob)
            .field("pulse", &DemoFlipbook::pulse);
    }

  private:
    float time_ = 0;
    float baseY_ = 0;
    bool based_ = false;
};

}  // namespace md

namespace md {

// Shows or hides a panel; with pausesTime, time stands still while the panel is shown.
class DemoPanelToggle : public Component {
    MD_COMPONENT(DemoPanelToggle, Component)
    Ref<GameObject> panel;
    bool pausesTime = false;
    void Toggle();
    static void describe(ClassBuilder<DemoPanelToggle>& b) {
        b.field("panel", &DemoPanelToggle::panel)
            .field("pausesTime", &DemoPanelToggle::pausesTime)
            .op("Toggle", &DemoPanelToggle::Toggle);
    }
};

}  // namespace md
