#include "engine/render/Screen.h"

#include "engine/input/Input.h"

namespace md::Screen {
namespace {
struct State {
    Request request;
    bool fullScreen = false;
    int frameRate = 60;
    int frameCap = 60;
};
State& state() {
    static State s;
    return s;
}
}  // namespace

int width() {
    return Input::screenWidth();
}
int height() {
    return Input::screenHeight();
}
bool fullScreen() {
    return state().fullScreen;
}

void setFullScreen(bool on) {
    state().request.fullScreen = on;
}

// On the desktop the window mode is the player's (--fullscreen, or the presenter's toggle): a
// scene's request changes the size only, or a level start would throw the window full screen.
void SetResolution(int w, int h, bool /*fullScreen*/) {
    State& s = state();
    s.request.width = w > 0 ? w : 0;
    s.request.height = h > 0 ? h : 0;
}

int targetFrameRate() {
    return state().frameRate;
}
void setTargetFrameRate(int fps) {
    state().frameRate = fps <= 0 || fps > 45 ? 60 : 30;
}

int frameCap() {
    return state().frameCap;
}
void setFrameCap(int fps) {
    state().frameCap = fps <= 0 || fps > 45 ? 60 : 30;
}

const Request& request() {
    return state().request;
}

void applied(int w, int h, bool on) {
    State& s = state();
    s.fullScreen = on;
    s.request.width = w;
    s.request.height = h;
    s.request.fullScreen = on;
    Input::setScreenSize(w, h);
}

}  // namespace md::Screen
