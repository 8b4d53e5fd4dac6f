#pragma once
// The small pieces of the terrain around the tiles: ore spots that choose their ore at level
// start, holes that floating enemies cross, obstacles that drop near the player, breakable props
// and flying debris.
#include <vector>

#include "engine/core/GameObject.h"

namespace md {

class Animator;
class SpriteRenderer;

class OreSpawnManager : public Component {
    MD_COMPONENT(OreSpawnManager, Component)
    Ref<GameObject> normalOre;
    Ref<GameObject> normalOre2;  // optional
    Ref<GameObject> superOre;
    Ref<GameObject> shopOre;  // optional; wins over the others
    float superSpawnPercent = 10;

    static void describe(ClassBuilder<OreSpawnManager>& b);
    void Start() override;
    void SpawnOre();
    // The ore for a drawn percentage r and a drawn integer pick in [0, 11).
    GameObject* oreFor(float r, int pick) const;
};

class HoleObjects : public Component {
    MD_COMPONENT(HoleObjects, Component)
    bool notHole = false;  // the solid shape is a box collider rather than a composite one

    static void describe(ClassBuilder<HoleObjects>& b);
    void OnCollisionEnter2D(const Collision2D& collision) override;
};

class ObstacleDrop : public Component {
    MD_COMPONENT(ObstacleDrop, Component)
    Ref<Animator> anim;
    float distanceFromPlayer = 3;
    bool Stalag = false;
    bool Boulder = false;
    bool Spike = false;

    static void describe(ClassBuilder<ObstacleDrop>& b);
    void Update() override;
};

class Breakable : public Component {
    MD_COMPONENT(Breakable, Component)
    bool shouldDropItem = false;
    std::vector<Ref<GameObject>> itemsToDrop;
    float itemDropPercent = 50;

    static void describe(ClassBuilder<Breakable>& b);
    void BulletCollide();
    // The drop for a drawn percentage r (none when the roll misses or the list is empty).
    void dropFor(float r);
};

class BrokenPieces : public Component {
    MD_COMPONENT(BrokenPieces, Component)
    float moveSpeed = 3;
    float deceleration = 5;
    float lifetime = 3;
    Ref<SpriteRenderer> theBody;
    float fadeSpeed = 2.5f;

    static void describe(ClassBuilder<BrokenPieces>& b);
    void Start() override;
    void Update() override;
    Vec3 direction() const { return moveDirection; }

  private:
    Vec3 moveDirection{};
};

}  // namespace md
