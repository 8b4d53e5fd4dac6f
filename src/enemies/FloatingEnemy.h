#pragma once
// An enemy that floats: over dirt and walls (unless `collideDirt`), over holes and pits (the
// holes read this component), and through the other enemies it bumps into.
#include <vector>

#include "engine/core/GameObject.h"

namespace md {

class FloatingEnemy : public Component {
    MD_COMPONENT(FloatingEnemy, Component)
    static Ref<FloatingEnemy> instance;  // the floater that started last
    bool collideDirt = false;            // keeps colliding with dirt and walls

    static void describe(ClassBuilder<FloatingEnemy>& b);
    void Start() override;
    void OnCollisionEnter2D(const Collision2D& collision) override;
    void Activate();

  private:
    std::vector<Ref<GameObject>> Dirt;
    std::vector<Ref<GameObject>> Wall;
};

}  // namespace md
