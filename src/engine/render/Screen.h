#pragma once
// The screen as game code sees it: its size in pixels, full-screen mode and the frame-rate cap.
// Requests are applied by the presenter before the next frame is drawn; asking for what is
// already in effect changes nothing, so a scene may repeat its request every frame.
namespace md::Screen {

int width();
int height();

bool fullScreen();
void setFullScreen(bool fullScreen);
// The window size. On the desktop the full-screen flag is left to the player (the --fullscreen
// flag, the presenter's toggle); asking for the current size changes nothing.
void SetResolution(int width, int height, bool fullScreen);

// 30 or 60 frames per second; other values go to the nearer of the two (0 or less: 60).
int targetFrameRate();
void setTargetFrameRate(int framesPerSecond);
// The player's ceiling on the rate (the frame cap setting), 30 or 60 as above; the presenter
// paces to the lower of the two, so a change shows from the next frame.
int frameCap();
void setFrameCap(int framesPerSecond);

// The presenter's side.
struct Request {
    int width = 0, height = 0;  // 0: keep
    bool fullScreen = false;
};
const Request& request();
// What the presenter has in effect (called by the presenter after applying a request).
void applied(int width, int height, bool fullScreen);

}  // namespace md::Screen
