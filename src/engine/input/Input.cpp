/*
 * Holds one shared input state that the platform's setters write and the game's getters read.
 * Setters can run several times between two beginFrame calls: held states and positions keep the
 * latest value, while pressed and released flags and touch movement accumulate. beginFrame clears
 * that per-frame part and must run before the new events arrive, otherwise they would be wiped
 * before being read. Keys, pad buttons and axes get an entry the first time they are set, and a
 * name without one reads as up or as 0.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <map>

namespace md::Input {
namespace {

// pressed and released can both be true while down is false, when a tap starts and ends within one
// frame.
struct ButtonState {
    bool down = false;
    bool pressed = false;   // went down this frame
    bool released = false;  // went up this frame
};

struct State {
    std::map<std::string, ButtonState, std::less<>> keys;
    std::map<std::string, ButtonState, std::less<>> padButtons;
    std::map<std::string, float, std::less<>> padAxes;
    ButtonState mouse[3];
    Vec2 mousePos;
    bool mouseUsed = false;
    bool padConnected = false;
    std::vector<Touch> touches;
    int width = 1280, height = 720;
};

State& state() {
    static State s;
    return s;
}

// Only a change of state sets a flag, so a repeated down event for a held key is not a new press.
// The flags are not cleared here, which lets a quick tap survive until the game reads it.
void press(ButtonState& b, bool down) {
    if (down && !b.down) b.pressed = true;
    if (!down && b.down) b.released = true;
    b.down = down;
}

// The maps use std::less<>, so a string_view is looked up without building a string. Null means
// the name has not been set since the start or the last reset.
const ButtonState* find(const std::map<std::string, ButtonState, std::less<>>& m,
                        std::string_view name) {
    auto it = m.find(name);
    return it == m.end() ? nullptr : &it->second;
}

}  // namespace

// down is left alone, so a held key stays held with no further events.
void beginFrame() {
    State& s = state();
    for (auto& [k, b] : s.keys) b.pressed = b.released = false;
    for (auto& [k, b] : s.padButtons) b.pressed = b.released = false;
    for (auto& b : s.mouse) b.pressed = b.released = false;
    // Ended fingers stay listed for the frame they lift in and go here. Removing them first
    // matters, as the loop below would turn them back into held ones.
    s.touches.erase(std::remove_if(s.touches.begin(), s.touches.end(),
                                   [](const Touch& t) { return t.phase == TouchPhase::Ended; }),
                    s.touches.end());
    for (auto& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.delta = {};
    }
}

void setKey(std::string_view key, bool down) {
    auto& m = state().keys;
    auto it = m.find(key);
    if (it == m.end()) it = m.emplace(std::string(key), ButtonState{}).first;
    press(it->second, down);
}

void setMousePosition(Vec2 pixels) {
    State& s = state();
    // Only a real change counts as use, so an event repeating the stored position does not switch
    // mouse aiming on.
    if (pixels != s.mousePos) s.mouseUsed = true;
    s.mousePos = pixels;
}

void setMouseButton(int button, bool down) {
    if (button < 0 || button > 2) return;
    state().mouseUsed = true;
    press(state().mouse[button], down);
}

void touchDown(int fingerId, Vec2 pixels) {
    State& s = state();
    for (auto& t : s.touches)
        if (t.fingerId == fingerId && t.phase != TouchPhase::Ended) {
            t.delta = pixels - t.position;
            t.position = pixels;
            t.phase = TouchPhase::Moved;
            return;
        }
    // Lifted fingers do not count towards the limit. With ten held, lifting one lets a new one in
    // during the same frame, and the list briefly has eleven entries.
    const auto held = std::count_if(s.touches.begin(), s.touches.end(),
                                    [](const Touch& t) { return t.phase != TouchPhase::Ended; });
    if (held >= kMaxTouches) return;
    s.touches.push_back({fingerId, pixels, {}, TouchPhase::Began});
}

// Moves within a frame add up: 100 to 110 to 125 leaves a delta of 25. A finger that is not held,
// including one refused by the limit, is ignored.
void touchMove(int fingerId, Vec2 pixels) {
    for (auto& t : state().touches)
        if (t.fingerId == fingerId && t.phase != TouchPhase::Ended) {
            t.delta = t.delta + (pixels - t.position);
            t.position = pixels;
            // Began is kept for the whole frame, so a finger that lands and moves at once is still
            // seen landing.
            if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
            return;
        }
}

void touchUp(int fingerId, Vec2 pixels) {
    for (auto& t : state().touches)
        if (t.fingerId == fingerId && t.phase != TouchPhase::Ended) {
            t.delta = t.delta + (pixels - t.position);
            t.position = pixels;
            t.phase = TouchPhase::Ended;
            return;
        }
}

void setPadAxis(std::string_view axis, float value) {
    auto& m = state().padAxes;
    auto it = m.find(axis);
    if (it == m.end()) it = m.emplace(std::string(axis), 0.0f).first;
    it->second = math::clamp(value, -1.0f, 1.0f);
}

void setPadButton(std::string_view button, bool down) {
    auto& m = state().padButtons;
    auto it = m.find(button);
    if (it == m.end()) it = m.emplace(std::string(button), ButtonState{}).first;
    press(it->second, down);
}

void setPadConnected(bool connected) {
    state().padConnected = connected;
}

void setScreenSize(int width, int height) {
    // At least 1, so code dividing by the screen size does not meet zero.
    state().width = width > 0 ? width : 1;
    state().height = height > 0 ? height : 1;
}

// The window size survives because it is not input. Held buttons vanish without a released flag,
// so GetKeyUp does not report them; the pointer returns to (0, 0) and mouseUsed to false.
void reset() {
    State& s = state();
    int w = s.width, h = s.height;
    s = State{};
    s.width = w;
    s.height = h;
}

bool GetKey(std::string_view key) {
    auto* b = find(state().keys, key);
    return b && b->down;
}
bool GetKeyDown(std::string_view key) {
    auto* b = find(state().keys, key);
    return b && b->pressed;
}
bool GetKeyUp(std::string_view key) {
    auto* b = find(state().keys, key);
    return b && b->released;
}
Vec2 mousePosition() {
    return state().mousePos;
}
bool GetMouseButton(int button) {
    return button >= 0 && button < 3 && state().mouse[button].down;
}
bool GetMouseButtonDown(int button) {
    return button >= 0 && button < 3 && state().mouse[button].pressed;
}
bool GetMouseButtonUp(int button) {
    return button >= 0 && button < 3 && state().mouse[button].released;
}
bool mouseUsed() {
    return state().mouseUsed;
}
const std::vector<Touch>& touches() {
    return state().touches;
}
// Includes fingers that lifted this frame.
int touchCount() {
    return static_cast<int>(state().touches.size());
}
float padAxis(std::string_view axis) {
    auto& m = state().padAxes;
    auto it = m.find(axis);
    return it == m.end() ? 0.0f : it->second;
}
bool padButton(std::string_view button) {
    auto* b = find(state().padButtons, button);
    return b && b->down;
}
bool padButtonDown(std::string_view button) {
    auto* b = find(state().padButtons, button);
    return b && b->pressed;
}
bool padConnected() {
    return state().padConnected;
}
int screenWidth() {
    return state().width;
}
int screenHeight() {
    return state().height;
}

}  // namespace md::Input
