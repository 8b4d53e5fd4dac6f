#pragma once
// Keyboard, mouse and gamepad turned into what the on-screen controls need: a movement stick
// value, an aiming stick value, and which actions are held. The interface's event system feeds
// these into the same sticks and buttons a finger would use, so the game reads one set of
// controls whatever the device.
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Bindings.h"

namespace md {

class DesktopControls {
  public:
    static DesktopControls& get();

    const Bindings& bindings() const { return bindings_; }
    void setBindings(Bindings b);

    // Reads this frame's Input. aimOrigin is the screen point the mouse aims from (pixels, y
    // down as Input gives them); mouseCaptured says the mouse's press belongs to an on-screen
    // control, so its buttons press no action.
    void update(Vec2 aimOrigin, bool mouseCaptured);

    // Stick values, y up, length at most 1.
    Vec2 move() const { return move_; }
    bool moveActive() const { return moveActive_; }
    Vec2 aim() const { return aim_; }
    bool aimActive() const { return aimActive_; }

    // Whether this frame's update saw the keyboard, the mouse or a pad in use: a key or button
    // pressed, a stick pushed, the mouse moved or clicked.
    bool usedThisFrame() const { return used_; }

    bool down(std::string_view action) const;
    bool pressed(std::string_view action) const;
    bool released(std::string_view action) const;

    void reset();

  private:
    DesktopControls();
    int indexOf(std::string_view action) const;
    bool boundDown(int action, bool mouseCaptured) const;
    Vec2 stick(const char* x, const char* y) const;

    enum class AimDevice { None, Mouse, Pad };
    Bindings bindings_;
    std::vector<bool> down_, previous_;
    Vec2 move_, aim_;
    bool moveActive_ = false, aimActive_ = false;
    bool used_ = false;
    AimDevice aimDevice_ = AimDevice::None;
    Vec2 lastMouse_;
    Vec2 lastAimDirection_{1, 0};
};

}  // namespace md
