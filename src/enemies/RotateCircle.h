#pragma once
// An object orbiting a centre: its own start point, the player as it moves, or the spot where
// the player stood when the orbiter appeared. `isExpand` widens the orbit by 1 unit a second.
#include "engine/core/GameObject.h"

namespace md {

class SpriteRenderer;

class RotateCircle : public Component {
    MD_COMPONENT(RotateCircle, Component)
    float RotateSpeed = 2;  // radians per second
    float Radius = 1;
    float delayTime = 0;  // seconds before the orbit starts
    bool counterClock = false;
    bool followPlayer = false;
    bool fixedPlayer = false;
    Ref<SpriteRenderer> theBody;  // shown when the orbit starts
    Ref<GameObject> lightObject;  // switched on when the orbit starts
    bool isExpand = false;

    static void describe(ClassBuilder<RotateCircle>& b);
    void Start() override;
    void Update() override;

    // The centre the orbit goes round this frame.
    Vec2 centre() const;
    float angle() const { return _angle; }

  private:
    Vec2 _centre{};
    Vec2 playerCenter{};
    Vec2 fixedPlayerCenter{};
    float _angle = 0;
};

}  // namespace md
