/*
 * Holds a camera centre inside the scene's bounds, working each axis out separately.
 */
#include "player/CameraBounds.h"

namespace md {

Ref<CameraBounds> CameraBounds::instance;

void CameraBounds::Awake() {
    instance = this;
}

namespace {
float clampAxis(float c, float half, float lo, float hi) {
    // With bounds 0 to 10, half 3 moves centre 1 to 3; half 6 gives 5.
    if (hi - lo <= 2 * half) return (lo + hi) * 0.5f;
    if (c - half < lo) return lo + half;
    if (c + half > hi) return hi - half;
    return c;
}
}  // namespace

Vec2 CameraBounds::clamp(Vec2 center, float halfWidth, float halfHeight) const {
    return {clampAxis(center.x, halfWidth, min.x, max.x),
            clampAxis(center.y, halfHeight, min.y, max.y)};
}

MD_REGISTER_COMPONENT(CameraBounds)

}  // namespace md
