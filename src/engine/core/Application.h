#pragma once
// Facts about the running program and the screen that game code asks for.
#include <string>

namespace md::Application {

// "0.1.0": the build's version, shown on the title screen and compared with the remote one.
const std::string& version();
// Always false: there is no editor around this build.
inline bool isEditor() { return false; }
// The frame rate the window loop aims for (vsync permitting).
int targetFrameRate();
void setTargetFrameRate(int fps);

}  // namespace md::Application

namespace md::Screen {

int width();
int height();
bool fullScreen();
// Asks for a window size and mode. Asking again for what is already in effect does nothing, so
// a behaviour may ask every frame.
void SetResolution(int width, int height, bool fullScreen);
// The presentation layer reads and clears the pending request each frame.
bool takeResolutionRequest(int& width, int& height, bool& fullScreen);

}  // namespace md::Screen
