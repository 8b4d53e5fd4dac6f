/*
 * Picks the cameras that are to draw and converts between world, viewport and screen coordinates.
 * One clipping helper turns the normalized rectangle into pixels, and the view computed from it
 * supplies the centre and half extents that the point conversions use. Viewport and screen points
 * have y up, whereas the integer viewport handed to drawing counts y from the top.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"

namespace md {

MD_REGISTER_COMPONENT(Camera)

namespace {

bool running(const Camera* c) {
    const GameObject* o = c->gameObject();
    return o && !o->isDormant() && c->isActiveAndEnabled();
}

// The viewport rectangle clipped to the screen, in screen pixels with y up.
Rect clippedPixels(const Rect& r, int w, int h) {
    // Both edges are clamped before the size is taken, so a part off the screen is cut away, not
    // shifted: x = -0.5 with width 1 gives the left half. A negative size becomes 0.
    float x0 = std::clamp(r.x, 0.0f, 1.0f), y0 = std::clamp(r.y, 0.0f, 1.0f);
    float x1 = std::clamp(r.x + r.width, 0.0f, 1.0f), y1 = std::clamp(r.y + r.height, 0.0f, 1.0f);
    return {x0 * w, y0 * h, std::max(0.0f, x1 - x0) * w, std::max(0.0f, y1 - y0) * h};
}

}  // namespace

// The earliest created candidate wins, so the result does not depend on the order in which all()
// lists the cameras.
Camera* Camera::main() {
    Camera* best = nullptr;
    for (Camera* c : all())
        if (running(c) && c->CompareTag("MainCamera") &&
            (!best || c->gameObject()->creationOrder() < best->gameObject()->creationOrder()))
            best = c;
    return best;
}

void Camera::allCameras(std::vector<Camera*>& out) {
    out.clear();
    for (Camera* c : all())
        if (running(c)) out.push_back(c);
    // std::sort is not stable; the serial number settles equal depths so that the drawing order
    // stays the same from call to call.
    std::sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
        if (a->depth != b->depth) return a->depth < b->depth;
        return a->serial() < b->serial();
    });
}

Rect Camera::pixelRect() const {
    return clippedPixels(rect, Input::screenWidth(), Input::screenHeight());
}

float Camera::aspect() const {
    Rect p = pixelRect();
    return p.height > 0 ? p.width / p.height : 1.0f;
}

CameraView Camera::view(int w, int h) const {
    CameraView v;
    const Rect px = clippedPixels(rect, w, h);
    const Vec3 pos = gameObject() ? transform().position() : Vec3{};
    v.center = pos.xy();
    v.cameraZ = pos.z;
    v.nearZ = pos.z + nearClipPlane;
    v.farZ = pos.z + farClipPlane;
    // A zero or negative size is raised to a tiny positive one, since the height of the view is a
    // divisor below and in the point conversions.
    const float size = orthographicSize > 1e-6f ? orthographicSize : 1e-6f;
    v.halfHeight = size;
    v.halfWidth = px.height > 0 ? size * px.width / px.height : size;
    // Whole pixels, so that neighbouring viewports neither overlap nor leave a seam.
    const int x0 = static_cast<int>(px.x + 0.5f), x1 = static_cast<int>(px.x + px.width + 0.5f);
    const int y0 = static_cast<int>(px.y + 0.5f), y1 = static_cast<int>(px.y + px.height + 0.5f);
    // Edges are rounded, not sizes, and y is flipped. With h = 101, the lower half spans 0 to 51
    // and the upper 51 to 101, giving top offsets 50 and 0 with heights 51 and 50.
    v.viewport = {x0, h - y1, x1 - x0, y1 - y0};
    v.pixelsPerUnit = px.height > 0 ? px.height / (2 * size) : 1.0f;
    return v;
}

CameraView Camera::view() const {
    return view(Input::screenWidth(), Input::screenHeight());
}

// The view's bottom-left corner maps to (0, 0) and its centre to (0.5, 0.5); z becomes the
// distance from the camera's own z, not from the near plane.
Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    CameraView v = view();
    return {(world.x - (v.center.x - v.halfWidth)) / (2 * v.halfWidth),
            (world.y - (v.center.y - v.halfHeight)) / (2 * v.halfHeight), world.z - v.cameraZ};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 vp) const {
    CameraView v = view();
    return {v.center.x - v.halfWidth + vp.x * 2 * v.halfWidth,
            v.center.y - v.halfHeight + vp.y * 2 * v.halfHeight, v.cameraZ + vp.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    Vec3 vp = WorldToViewportPoint(world);
    Rect px = pixelRect();
    return {px.x + vp.x * px.width, px.y + vp.y * px.height, vp.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    Rect px = pixelRect();
    // An empty viewport has no scale to divide by, so the point is taken to lie on its left or
    // bottom edge.
    Vec3 vp{px.width > 0 ? (screen.x - px.x) / px.width : 0,
            px.height > 0 ? (screen.y - px.y) / px.height : 0, screen.z};
    return ViewportToWorldPoint(vp);
}

}  // namespace md
