#pragma once
// A boss part that chases the player while `Follow` is set (slowing as it closes in), stands
// while `Stop` is set, heads back while `Return` is set, and sits on its start point when no
// flag is set. The boss's animation events set the flags.
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody2D.h"

namespace md {

class FollowPlayer : public Component {
    MD_COMPONENT(FollowPlayer, Component)
    static Ref<FollowPlayer> instance;  // the last started

    bool Follow = false;
    bool Stop = false;
    bool Return = false;
    Ref<Rigidbody2D> theRB;
    Vec2 moveDirection;
    Vec3 startPoint;
    float rangeToChasePlayer = 0;
    float moveSpeed = 0;

    static void describe(ClassBuilder<FollowPlayer>& b);
    void Start() override;
    void Update() override;

  private:
    void setVelocity(Vec2 v);
};

}  // namespace md
