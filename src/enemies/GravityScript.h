#pragma once
// A gravity well. An enemy's well pulls the player towards it, a player's well pulls every enemy;
// the pull has a constant strength and acts between 1 unit and `influenceRange` from the well.
// The well digs out the dirt round it as it opens and closes (animator trigger "Close") when its
// life runs out.
#include <vector>

#include "engine/core/GameObject.h"

namespace md {

class Animator;
class Rigidbody2D;

class GravityScript : public Component {
    MD_COMPONENT(GravityScript, Component)
    float influenceRange = 5;
    float Intensity = 10;
    float distanceToTarget = 0;  // last measured distance
    float Length = 3;            // remaining life, seconds
    Ref<Animator> anim;
    bool isEnemy = false;   // made by an enemy: pulls the player
    bool isPlayer = false;  // made by the player: pulls enemies

    static void describe(ClassBuilder<GravityScript>& b);
    void Start() override;
    void Update() override;

    // The pull on a body at `at` from a well at `well`: zero closer than 1 unit or beyond `range`.
    static Vec2 pullAt(Vec2 well, Vec2 at, float range, float intensity);
    Vec2 lastPull() const { return pullForce; }

  private:
    Ref<GameObject> Target;
    Ref<Rigidbody2D> targetRB;
    Vec2 pullForce{};
    std::vector<Ref<GameObject>> Blocks;
    bool enemyStun = false;
    std::vector<GameObject*> Enemies;  // this frame's
};

}  // namespace md
