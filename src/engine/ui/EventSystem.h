#pragma once
// The interface's frame work, done before anything else in each frame (the engine's input step):
//   1. layout of every root canvas for the current screen size;
//   2. pointers: every finger (or the mouse, as one finger, while no finger touches) belongs to
//      the pointer-taking element it went down on, gets its drags while it moves (also outside
//      the element) and its up when it lifts, and a click if it lifts over that element; an
//      element held by one finger ignores the others;
//   3. the desktop: keys and pad sticks drive the sticks whose action is "move" and "aim", the
//      mouse aims from the player's screen point, and keys and pad buttons press the buttons of
//      their action, all through the same pointer hooks a finger uses.
// It also draws the canvases over the world.
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/UIBehaviour.h"

namespace md {

class Graphic;
class Joystick;
class Selectable;
class Canvas;

class EventSystem final : public EngineSystem, public Overlay {
  public:
    static EventSystem& get();

    // Interface objects that carry colliders (a stick's firing zone and its handle) go on this
    // layer. Their colliders live in screen pixels, so the layer touches only itself: the world's
    // colliders, in world units, never meet them.
    static constexpr int kUiLayer = 5;

    // Lays out every root canvas for the current screen size.
    void layout();

    // The topmost graphic under a screen point (pixels, y up) that takes pointers, and the
    // element that would receive a pointer going down there (for the mouse, nothing when that
    // element is for fingers only).
    Graphic* raycast(Vec2 screenPoint) const;
    UIBehaviour* handlerAt(Vec2 screenPoint, bool mouse = false) const;
    // Whether some pointer (a finger, the mouse or a desktop stand-in) holds the element.
    bool isHeld(const UIBehaviour* element) const;
    // Whether the mouse or a desktop stand-in (keys, the mouse's aim, a pad stick) holds it:
    // the element follows a desktop device, not a finger.
    bool heldFromDesktop(const UIBehaviour* element) const;

    // The on-screen touch controls (elements marked touchOnly, with everything inside them) are
    // drawn only while they are wanted. The "touchControls" setting says when: "auto" (the
    // default) shows them from the first touch of a finger and hides them again as soon as the
    // keyboard, the mouse or a pad is used; "always" and "never" fix them. Hidden controls still
    // work: keys and pad sticks drive them as before, and a finger brings them back at once.
    // Whether a control is active at all stays the game's business.
    enum class TouchControls { Auto, Always, Never };
    static TouchControls touchControlsSetting();
    bool touchControlsShown() const;

    // The screen point (pixels, y up) the mouse aims from. Unset, it is the object tagged
    // "Player" as the main camera sees it, or the screen's centre.
    void setAimOrigin(Vec2 screenPoint);
    void clearAimOrigin();
    Vec2 aimOrigin() const;

    // EngineSystem and Overlay.
    void inputStep() override;
    void beforeSceneUnload() override;
    void reset() override;
    void drawOverlay(Painter& painter) override;

  private:
    EventSystem();
    struct Held {
        int id = 0;
        Ref<UIBehaviour> target;
        Vec2 pressPosition, lastPosition;
        bool seen = false;
    };
    struct StickDrive {
        Ref<Joystick> stick;
        bool active = false;
        int id = 0;
    };
    struct ActionPress {
        Ref<Selectable> target;
        bool held = false;
    };

    void sortedCanvases(std::vector<Canvas*>& out) const;
    void pointers();
    void pointerEvent(int id, Vec2 position, bool began, bool ended);
    Held* find(int id);
    void release(Held& h, Vec2 position, bool click);
    void hover();
    void desktop();
    void driveStick(StickDrive& drive, const char* action, bool active, Vec2 value);
    void dropAll();

    std::vector<Canvas*> canvases_;
    std::vector<Held> held_;
    StickDrive move_, aim_;
    std::vector<ActionPress> actions_;
    Ref<UIBehaviour> hovered_;
    bool mouseDown_ = false;
    bool hasAimOrigin_ = false;
    bool uiLayerApart_ = false;
    bool touchInUse_ = false;  // a finger touched last, not the keyboard, mouse or pad
    Vec2 aimOrigin_;
};

}  // namespace md
