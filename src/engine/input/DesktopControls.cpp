/*
 * Turns the frame's raw Input into held actions and two stick values, using the player's bindings.
 * update() does the work: it asks boundDown about each action, reads the pad through stick() and
 * stores the results, which the query methods then hand out. It should run once per frame, after
 * that frame's events have reached Input, because presses and releases are found by comparing its
 * latest two runs. down_ and previous_ are indexed by position in Bindings::actions().
 */
#include "engine/input/DesktopControls.h"

#include <algorithm>

#include "engine/input/Input.h"

namespace md {
namespace {
// Below this many pixels between pointer and player the aim keeps its last direction.
constexpr float kMouseAimDeadPixels = 2;
// Triggers arrive as axes, so they need a threshold to act as buttons; exactly 0.5 does not press
// yet.
constexpr float kTriggerPressed = 0.5f;
}  // namespace

DesktopControls& DesktopControls::get() {
    static DesktopControls d;
    return d;
}

DesktopControls::DesktopControls() : bindings_(Bindings::defaults()) {
    reset();
}

// The reset clears the held flags, so a key that is still down counts as newly pressed at the next
// update, under whatever action it now has.
void DesktopControls::setBindings(Bindings b) {
    bindings_ = std::move(b);
    reset();
}

void DesktopControls::reset() {
    down_.assign(Bindings::actions().size(), false);
    previous_ = down_;
    move_ = aim_ = {};
    moveActive_ = aimActive_ = false;
    used_ = false;
    aimDevice_ = AimDevice::None;
    // Starting from the present pointer position keeps the next update from taking an old offset
    // for mouse movement.
    lastMouse_ = Input::mousePosition();
    lastAimDirection_ = {1, 0};
}

int DesktopControls::indexOf(std::string_view action) const {
    const auto& a = Bindings::actions();
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] == action) return static_cast<int>(i);
    return -1;
}

// One binding that is down is enough, keyboard list first, then gamepad. The action must be a
// valid index into Bindings::actions(); an action with no entry in either map is simply not down.
bool DesktopControls::boundDown(int action, bool mouseCaptured) const {
    const std::string& name = Bindings::actions()[static_cast<std::size_t>(action)];
    if (auto it = bindings_.keyboard.find(name); it != bindings_.keyboard.end())
        for (const std::string& k : it->second) {
            if (k == "mouse_left" || k == "mouse_right" || k == "mouse_middle") {
                const int b = k == "mouse_left" ? 0 : k == "mouse_right" ? 1 : 2;
                // touchCount still includes a finger in the frame it lifts, so mouse buttons stay
                // ignored until the frame after.
                if (!mouseCaptured && Input::touchCount() == 0 &&
                    (Input::GetMouseButton(b) || Input::GetMouseButtonDown(b)))
                    return true;
            } else if (Input::GetKey(k) || Input::GetKeyDown(k)) {
                // A tap that went down and up between two frames still counts as held for
                // this one frame, so it presses its action once.
                return true;
            }
        }
    if (auto it = bindings_.gamepad.find(name); it != bindings_.gamepad.end())
        for (const std::string& b : it->second) {
            if (b == "lefttrigger" || b == "righttrigger") {
                if (Input::padAxis(b) > kTriggerPressed) return true;
            } else if (Input::padButton(b) || Input::padButtonDown(b)) {
                return true;
            }
        }
    return false;
}

Vec2 DesktopControls::stick(const char* x, const char* y) const {
    // SDL reports y down; the sticks read y up. The dead zone is radial and the rest of the
    // travel is stretched back to 0..1, so a light push still reads as a light push.
    Vec2 v{Input::padAxis(x), -Input::padAxis(y)};
    const float m = v.magnitude();
    const float dz = bindings_.deadZone;
    if (m <= dz || m <= 0) return {};
    // With a dead zone of 0.2, a raw push of 0.6 gives (0.6 - 0.2) / 0.8 = 0.5. The cap matters
    // for diagonals, where two full axes have a length of about 1.41.
    const float scaled = std::min(1.0f, (m - dz) / (1 - dz));
    return v / m * scaled;
}

void DesktopControls::update(Vec2 aimOrigin, bool mouseCaptured) {
    // Must precede the loop that refills down_, or no press or release would ever show.
    previous_ = down_;
    for (std::size_t i = 0; i < down_.size(); ++i)
        down_[i] = boundDown(static_cast<int>(i), mouseCaptured);

    const Vec2 rightStick = stick("rightx", "righty");
    // padFireZone is compared with the stretched length: with the defaults, firing starts at a raw
    // push of about 0.92, since (0.92 - 0.2) / 0.8 = 0.9. The second test keeps a centred stick
    // from firing when the zone is 0.
    const bool stickFires =
        rightStick.magnitude() >= bindings_.padFireZone && rightStick.magnitude() > 0;
    const int fire = indexOf("fire");
    // Set before the aiming code reads the flag, so stick fire behaves like a bound button, edges
    // included.
    if (stickFires) down_[static_cast<std::size_t>(fire)] = true;

    // Movement: the digital directions first, then the left stick.
    Vec2 digital{(down("moveRight") ? 1.0f : 0.0f) - (down("moveLeft") ? 1.0f : 0.0f),
                 (down("moveUp") ? 1.0f : 0.0f) - (down("moveDown") ? 1.0f : 0.0f)};
    // Opposite directions cancel to zero and leave movement to the stick. Normalizing makes up
    // plus right about (0.71, 0.71), no faster than one direction alone.
    if (digital != Vec2{}) {
        move_ = digital.normalized();
    } else {
        move_ = stick("leftx", "lefty");
    }
    moveActive_ = move_ != Vec2{};

    // Aiming: whichever of the right stick and the mouse moved last.
    const Vec2 mouse = Input::mousePosition();
    const bool mouseMoved = mouse != lastMouse_;
    if (mouseMoved || Input::GetMouseButtonDown(0)) aimDevice_ = AimDevice::Mouse;
    lastMouse_ = mouse;
    // Tested after the mouse, so the stick wins when both move in one frame. The pad then stays
    // the aiming device after the stick is released, and aiming is inactive until the mouse moves
    // or its left button is clicked.
    if (rightStick != Vec2{}) aimDevice_ = AimDevice::Pad;
    aimActive_ = false;
    aim_ = {};
    if (aimDevice_ == AimDevice::Pad && rightStick != Vec2{}) {
        aim_ = stickFires ? rightStick.normalized() : rightStick;
        aimActive_ = true;
    } else if (aimDevice_ == AimDevice::Mouse && bindings_.mouseAim && Input::mouseUsed() &&
               Input::touchCount() == 0 && !mouseCaptured) {
        // The subtraction order flips y to point up: from (640, 360), a pointer at (640, 260)
        // gives (0, 100).
        const Vec2 d{mouse.x - aimOrigin.x, aimOrigin.y - mouse.y};
        if (d.magnitude() > kMouseAimDeadPixels) lastAimDirection_ = d.normalized();
        const bool firing = down_[static_cast<std::size_t>(fire)];
        aim_ = lastAimDirection_ * (firing ? 1.0f : bindings_.mouseAimReach);
        aimActive_ = aim_ != Vec2{};
    }

    // Movement counts for as long as it lasts, but other actions count only in the frame they go
    // down, so a held fire key does not keep this true.
    used_ = moveActive_ || rightStick != Vec2{} ||
            (Input::touchCount() == 0 &&
             (mouseMoved || Input::GetMouseButtonDown(0) || Input::GetMouseButtonDown(1) ||
              Input::GetMouseButtonDown(2)));
    for (std::size_t i = 0; i < down_.size() && !used_; ++i)
        if (down_[i] && !previous_[i]) used_ = true;
}

bool DesktopControls::down(std::string_view action) const {
    const int i = indexOf(action);
    return i >= 0 && down_[static_cast<std::size_t>(i)];
}

// True for a single update per press; a second update in the same frame would already end it.
// Unknown actions give false, as in down and released.
bool DesktopControls::pressed(std::string_view action) const {
    const int i = indexOf(action);
    return i >= 0 && down_[static_cast<std::size_t>(i)] && !previous_[static_cast<std::size_t>(i)];
}

bool DesktopControls::released(std::string_view action) const {
    const int i = indexOf(action);
    return i >= 0 && !down_[static_cast<std::size_t>(i)] && previous_[static_cast<std::size_t>(i)];
}

}  // namespace md
