#pragma once
// The base of everything the cameras draw in the world: sprites, lines, particles, meshes.
// Showing and hiding is the component's enabled flag. A renderer is visible while its bounds
// meet the view of an active camera in the last drawn frame; the became-visible and
// became-invisible hooks go to every component of its object when that changes (invisible only
// after having been visible).
#include <string>

#include "engine/core/Component.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Tracked.h"

namespace md {

class Painter;

// What a camera sees this frame, and how world units map to target pixels.
struct CameraView {
    Vec2 center;
    float halfWidth = 1, halfHeight = 1;  // world units
    float nearZ = 0, farZ = 0;            // world z range in front of the camera
    float cameraZ = -10;
    PixelRect viewport;       // target pixels
    float pixelsPerUnit = 1;  // target pixels per world unit
    Bounds2 bounds() const {
        return {{center.x - halfWidth, center.y - halfHeight},
                {center.x + halfWidth, center.y + halfHeight}};
    }
    Vec2 toPixels(Vec2 world) const {
        return {viewport.x + (world.x - (center.x - halfWidth)) * pixelsPerUnit,
                viewport.y + (center.y + halfHeight - world.y) * pixelsPerUnit};
    }
    bool seesDepth(float z) const { return z >= nearZ && z <= farZ; }
};

struct RenderContext {
    Painter& painter;
    const CameraView& view;
};

class Renderer : public Component, public Tracked<Renderer> {
    MD_COMPONENT(Renderer, Component)
    Renderer() = default;
    // A copy starts unseen: it gets its own became-visible hook once a camera draws it.
    Renderer(const Renderer& o)
        : Component(o),
          Tracked<Renderer>(o),
          sortingLayer(o.sortingLayer),
          sortingOrder(o.sortingOrder) {}

    // Sorting: the layer's place in the project's list, then this order, then the distance from
    // the camera (farther first).
    std::string sortingLayer = "Default";
    int sortingOrder = 0;

    // Drawn by an active camera in the last frame.
    bool isVisible() const { return visible_; }

    // The world-space box the renderer covers; false when it draws nothing.
    virtual bool worldBounds(Bounds2& out) const = 0;
    // Depth used for sorting and the camera's clip range.
    virtual float sortingZ() const;
    virtual void draw(RenderContext& ctx) = 0;

    static void describe(ClassBuilder<Renderer>& b) {
        b.field("sortingLayer", &Renderer::sortingLayer)
            .field("sortingOrder", &Renderer::sortingOrder);
    }

  private:
    friend class RenderWorld;
    bool visible_ = false;        // as of the last visibility pass
    bool drawnThisPass_ = false;  // scratch for the pass
};

}  // namespace md
