#pragma once
// Orthographic cameras. A camera looks along +z from its position: it sees what lies between
// nearClipPlane and farClipPlane in front of it (a camera at z = -10 sees z from -9.7 to 990),
// orthographicSize world units above and below its centre, and as much to the sides as the
// viewport's shape gives. Cameras draw in depth order into their viewport rectangle; each one can
// be switched off (component or object). The main camera is the first active one tagged
// "MainCamera".
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Renderer.h"
#include "engine/render/Tracked.h"

namespace md {

class Camera : public Component, public Tracked<Camera> {
    MD_COMPONENT(Camera, Component)
    // Half the view's height in world units.
    float orthographicSize = 5;
    // The part of the screen the camera draws into, 0..1 with y up.
    Rect rect{0, 0, 1, 1};
    // "SolidColor" clears the viewport with backgroundColor first; "Depth" and "Nothing" draw
    // over what is already there.
    std::string clearFlags = "SolidColor";
    Color backgroundColor{0.10f, 0.08f, 0.12f, 1};
    // Cameras with a lower depth draw first.
    float depth = 0;
    // Object layers this camera draws (bit n = layer n).
    int cullingMask = -1;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;

    // The first active, enabled camera tagged "MainCamera", or null.
    static Camera* main();
    // Active, enabled cameras in drawing order.
    static void allCameras(std::vector<Camera*>& out);

    // Screen points are pixels with y up from the bottom-left corner; z carries the distance
    // from the camera.
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 WorldToViewportPoint(Vec3 world) const;
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    // The viewport in screen pixels (y up).
    Rect pixelRect() const;
    float aspect() const;

    // The view for a target of the given size.
    CameraView view(int targetWidth, int targetHeight) const;
    CameraView view() const;

    static void describe(ClassBuilder<Camera>& b) {
        b.field("orthographicSize", &Camera::orthographicSize)
            .field("rect", &Camera::rect)
            .field("clearFlags", &Camera::clearFlags)
            .field("backgroundColor", &Camera::backgroundColor)
            .field("depth", &Camera::depth)
            .field("cullingMask", &Camera::cullingMask)
            .field("nearClipPlane", &Camera::nearClipPlane)
            .field("farClipPlane", &Camera::farClipPlane);
    }
};

}  // namespace md
