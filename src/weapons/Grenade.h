#pragma once
// A thrown grenade: it leaves the gun in the aim direction, rolls to a stop, bounces off walls,
// dirt and enemies, and when its fuse has burnt down it is replaced by its blast (a damage area
// with its look and sound).
#include "engine/core/GameObject.h"

namespace md {

class Rigidbody2D;

class Grenade : public Component {
    MD_COMPONENT(Grenade, Component)
    float throwSpeed = 7;
    float fuse = 1.2f;        // seconds from the throw to the blast
    float bounce = 0.6f;      // share of the speed kept by a bounce
    float spinSpeed = 540;    // degrees per second while it flies
    Ref<GameObject> blast;    // spawned where it goes off
    Ref<GameObject> theBody;  // the drawing that spins

    static void describe(ClassBuilder<Grenade>& b);
    void Start() override;
    void Update() override;
    void OnCollisionEnter2D(const Collision2D& collision) override;
    void Explode();

    bool exploded() const { return exploded_; }

  private:
    Ref<Rigidbody2D> rb_;
    bool exploded_ = false;
};

}  // namespace md
