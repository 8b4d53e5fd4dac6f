#pragma once
// Raw input state for the frame: keys, mouse, touches and gamepad, fed by the platform (SDL
// events in a window, the --input script in a scripted run) and read by the on-screen controls.
// Screen positions are window pixels with y pointing down, as the platform reports them.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace md::Input {

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    int fingerId = 0;
    Vec2 position;
    Vec2 delta;
    TouchPhase phase = TouchPhase::Began;
};

// --- Platform side -----------------------------------------------------------------------------

// Called once before each frame's events: what was pressed or released last frame is no
// longer "this frame", lifted fingers are dropped, moved ones become stationary.
void beginFrame();
// Key names are lower case with underscores: "w", "space", "left_shift", "escape", "f12".
void setKey(std::string_view key, bool down);
void setMousePosition(Vec2 pixels);
void setMouseButton(int button, bool down);  // 0 left, 1 right, 2 middle
// Fingers held at once, as many as a touch screen reports; a further finger is ignored until one
// is lifted, so that a flood of touches cannot slow every frame down.
constexpr int kMaxTouches = 10;
void touchDown(int fingerId, Vec2 pixels);
void touchMove(int fingerId, Vec2 pixels);
void touchUp(int fingerId, Vec2 pixels);
// Axis names: "leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger" (-1..1, y
// down as SDL reports). Button names as SDL's game controller names them: "a", "b", "x", "y",
// "back", "start", "leftshoulder", "rightshoulder", "dpup", ...
void setPadAxis(std::string_view axis, float value);
void setPadButton(std::string_view button, bool down);
void setPadConnected(bool connected);
void setScreenSize(int width, int height);
// Everything released (focus lost, tests).
void reset();

// --- Game side ---------------------------------------------------------------------------------

bool GetKey(std::string_view key);
bool GetKeyDown(std::string_view key);
bool GetKeyUp(std::string_view key);
Vec2 mousePosition();
bool GetMouseButton(int button);
bool GetMouseButtonDown(int button);
bool GetMouseButtonUp(int button);
// True once the mouse has moved or clicked (the desktop aims with it only then).
bool mouseUsed();
const std::vector<Touch>& touches();
int touchCount();
float padAxis(std::string_view axis);
bool padButton(std::string_view button);
bool padButtonDown(std::string_view button);
bool padConnected();
int screenWidth();
int screenHeight();

}  // namespace md::Input
