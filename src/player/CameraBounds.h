#pragma once
// The part of the world the gameplay camera may show: a level's rock with its margin. The
// camera's view stays inside it, so the screen never shows the void past the level's edge; on an
// axis where the view is wider than the bounds it centres on them. A scene without bounds lets
// the camera go anywhere.
#include "engine/core/GameObject.h"

namespace md {

class CameraBounds : public Component {
    MD_COMPONENT(CameraBounds, Component)
    static Ref<CameraBounds> instance;  // the scene's bounds

    Vec2 min;  // world units: the lower-left corner
    Vec2 max;  // the upper-right corner

    static void describe(ClassBuilder<CameraBounds>& b) {
        b.field("min", &CameraBounds::min).field("max", &CameraBounds::max);
    }
    void Awake() override;

    // The nearest centre to `center` for a view of these half sizes that stays inside.
    Vec2 clamp(Vec2 center, float halfWidth, float halfHeight) const;
};

}  // namespace md
