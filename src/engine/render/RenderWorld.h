#pragma once
// The world's drawing, apart from any backend: which renderers each active camera sees, in which
// order they draw, the darkness layer of the lights, and visibility. The render world joins the
// engine's frame: particles advance in the animation step, and at the end of every frame it works
// out what the cameras see and sends the became-visible and became-invisible hooks, so that
// visibility is the same with a window, headless, and in tests that draw nothing.
#include <cstdint>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"

namespace md {

class Painter;
class Camera;

// Draws over the world after every camera (the interface's canvases).
class Overlay {
  public:
    virtual ~Overlay() = default;
    virtual void drawOverlay(Painter& painter) = 0;
};

class RenderWorld final : public EngineSystem {
  public:
    static RenderWorld& get();

    // Draws the current state with every active camera, then the overlays. Sends no hooks.
    void render(Painter& painter);

    // Works out what the cameras see for a target of this size and sends the visibility hooks
    // (the end of every frame does this with the screen's size).
    void updateVisibility(int targetWidth, int targetHeight);

    // The next frame starts with the whole target cleared to this colour (black by default).
    void setScreenClearColor(Color color) { screenClear_ = color; }

    // Overlays draw in ascending order, those of one order in the order they were added.
    void addOverlay(Overlay* overlay, int order = 0);
    void removeOverlay(Overlay* overlay);

    // Renderers drawn by the last render() call, back to front (tests).
    int lastDrawCount() const { return lastDrawCount_; }

    // EngineSystem.
    void animate(float dt) override;
    void endOfFrame() override;
    void reset() override;

  private:
    RenderWorld();
    struct Item {
        Renderer* renderer;
        int layer;
        int order;
        float feet;  // height of the feet on layers that sort by them, else 0
        float distance;
        std::uint64_t serial;
    };
    // Fills items_ with what this view sees, sorted back to front when asked.
    void collect(const CameraView& view, int cullingMask, bool sorted);
    void drawLights(Painter& painter, const CameraView& view);

    std::vector<Camera*> cameras_;
    std::vector<Item> items_;
    std::vector<Ref<Renderer>> changed_;
    std::vector<std::pair<int, Overlay*>> overlays_;
    Color screenClear_{0, 0, 0, 1};
    int lastDrawCount_ = 0;
};

}  // namespace md
