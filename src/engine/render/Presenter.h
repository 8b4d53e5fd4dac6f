#pragma once
// What the runner needs from the presentation layer: a window (or an offscreen target for
// headless runs), the platform's events turned into Input, drawing the frame, screenshots.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace md {

struct PresenterOptions {
    bool headless = false;
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    int frameCap = 60;  // 30 or 60
    std::string title = "Marrowdeep";
    // Where F12 saves screenshots in a window (empty: F12 does nothing).
    std::string screenshotFolder;
};

class Presenter {
  public:
    virtual ~Presenter() = default;
    virtual bool open(const PresenterOptions& options, std::string* error) = 0;
    // Turns pending platform events into Input; false once the player closed the window.
    virtual bool pumpEvents() = 0;
    // Draws the running world's current frame (offscreen when headless).
    virtual void draw() = 0;
    // What the last draw handed to the renderer one call at a time (sprite copies, geometry
    // batches, fills): the figure batching brings down.
    virtual int drawCalls() const { return 0; }
    // Saves the last drawn frame as PNG.
    virtual bool saveScreenshot(const std::string& path, std::string* error) = 0;
    // The last drawn frame as RGBA bytes, rows from the top (tests).
    virtual bool readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) = 0;
    // Waits out the rest of the frame for the frame cap (windowed only).
    virtual void waitForNextFrame(double frameStartSeconds) {}
    virtual void close() = 0;
};

// The presentation layer's factory; nullptr when the build has none.
std::unique_ptr<Presenter> createPresenter();

}  // namespace md
