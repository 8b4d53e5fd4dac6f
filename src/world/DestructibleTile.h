#pragma once
// A block of dirt, ore or wall. Everything that breaks a tile calls BulletCollide(); a tile with
// loot plays its break animation, whose events drop the loot (DropItem) and then remove the tile
// (RemoveTile), so it can still be hit while the animation plays. Shop tiles turn into their
// merchandise when they start.
//
// Tiles are static colliders (no body), thousands per level; breaking one refreshes the path grid
// under it so that agents can walk the dug corridor.
#include <vector>

#include "engine/core/GameObject.h"

namespace md {

class Animator;
class ParticleSystem;

class DestructibleTile : public Component {
    MD_COMPONENT(DestructibleTile, Component)
    Ref<GameObject> dirtCrumble;
    static Ref<DestructibleTile> instance;  // the tile that started last
    bool shouldDropItem = false;
    bool shouldDropGun = false;  // wins over shouldDropItem
    bool isShopItem = false;
    bool isBarrier = false;  // ricochet projectiles stop on it
    std::vector<Ref<GameObject>> items;
    std::vector<Ref<GameObject>> rareItems;
    std::vector<Ref<GameObject>> commonDrops;
    std::vector<Ref<GameObject>> uncommonDrops;  // also stands in for empty rare and legend lists
    std::vector<Ref<GameObject>> rareDrops;
    std::vector<Ref<GameObject>> legendDrops;
    // Gun roll: upper bounds of the uncommon, rare and legendary bands. Item rolls: Range1 is
    // the rare threshold.
    float Range1 = 50;
    float Range2 = 20;
    float Range3 = 5;
    Ref<Animator> anim;
    Ref<GameObject> sound;  // spawned after an item drop

    static void describe(ClassBuilder<DestructibleTile>& b);

    void Start() override;
    void OnCollisionEnter2D(const Collision2D& collision) override;
    void OnTriggerEnter2D(Collider2D* other) override;

    // The damage entry point: everything that breaks a tile calls this (bullets, damage areas,
    // enemies and bosses touching dirt, a drilling or knocked-back player, companions). Find the
    // component on the object you hit and call it; it takes no amount, one call is one break.
    // Walls ("Wall") and shop displays ("Shop Item") ignore it. Bullets call it only for objects
    // tagged "Dirt" and skip tiles whose isShopItem is set. A tile without loot goes at once
    // (destroyed at the end of the frame, the path grid opened under it);
    // a tile with loot starts its break animation and stays until the animation removes it, so
    // further calls only add crumbles. Every call spawns one dirtCrumble.
    void BulletCollide();
    void DropItem();
    void DestroyShopItem();
    // The break animation's last event: the tile leaves the world and the grid.
    void RemoveTile();

    // The gun roll for a drawn r in [0, 100]: every band that holds r spawns one gun.
    void spawnGunFor(float r);
    // The list a broken tile's item comes from for a drawn percentage r.
    const std::vector<Ref<GameObject>>& itemListFor(float r) const;
    // The list a shop tile's item comes from for a drawn integer a in [0, 10).
    const std::vector<Ref<GameObject>>& shopItemListFor(int a) const;
    float lastGunRoll() const { return dropChance; }

  private:
    float dropChance = 0;
    Ref<ParticleSystem> sparkle;

    void gunRoll();
    GameObject* spawnHere(GameObject* original);
    void removeNow();
};

}  // namespace md
