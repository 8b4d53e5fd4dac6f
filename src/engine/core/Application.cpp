#include "engine/core/Application.h"

#include "engine/input/Input.h"

namespace md {
namespace {
int gTargetFps = 60;
struct Request {
    bool pending = false;
    int width = 0, height = 0;
    bool full = false;
};
Request gRequest;
bool gFullScreen = false;
}  // namespace

const std::string& Application::version() {
    static const std::string v = MD_VERSION;
    return v;
}
int Application::targetFrameRate() { return gTargetFps; }
void Application::setTargetFrameRate(int fps) { gTargetFps = fps > 0 ? fps : 60; }

int Screen::width() { return Input::screenWidth(); }
int Screen::height() { return Input::screenHeight(); }
bool Screen::fullScreen() { return gFullScreen; }

void Screen::SetResolution(int width, int height, bool fullScreen) {
    if (width == Screen::width() && height == Screen::height() && fullScreen == gFullScreen &&
        !gRequest.pending)
        return;
    if (gRequest.pending && gRequest.width == width && gRequest.height == height &&
        gRequest.full == fullScreen)
        return;
    gRequest = {true, width, height, fullScreen};
}

bool Screen::takeResolutionRequest(int& width, int& height, bool& fullScreen) {
    if (!gRequest.pending) return false;
    width = gRequest.width;
    height = gRequest.height;
    fullScreen = gFullScreen = gRequest.full;
    gRequest.pending = false;
    return true;
}

}  // namespace md
