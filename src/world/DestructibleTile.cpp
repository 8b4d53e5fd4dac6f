/*
 * Breaks tiles, rolls their loot and keeps the path grid in step with what is left. Contacts
 * decide whether a tile breaks; loot then drops either through the break animation or at once, and
 * both ways end in one shared removal step. Shop tiles skip the breaking and swap themselves for
 * an item at start. Removal only marks the object for destruction at the end of the frame, which
 * is why code running after it can still read the tile's position to spawn things.
 */
#include "world/DestructibleTile.h"

#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/MainQueue.h"
#include "engine/core/Random.h"
#include "engine/pathfinding/PathComponents.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/ParticleSystem.h"
#include "player/PlayerController.h"
#include "progression/ArtifactManager.h"
#include "world/RandomEntry.h"

namespace md {

Ref<DestructibleTile> DestructibleTile::instance;

void DestructibleTile::describe(ClassBuilder<DestructibleTile>& b) {
    // The operation names must match what the break animation's events call, or loot tiles would
    // neither drop nor disappear.
    b.field("dirtCrumble", &DestructibleTile::dirtCrumble)
        .field("shouldDropItem", &DestructibleTile::shouldDropItem)
        .field("shouldDropGun", &DestructibleTile::shouldDropGun)
        .field("isShopItem", &DestructibleTile::isShopItem)
        .field("isBarrier", &DestructibleTile::isBarrier)
        .field("items", &DestructibleTile::items)
        .field("rareItems", &DestructibleTile::rareItems)
        .field("commonDrops", &DestructibleTile::commonDrops)
        .field("uncommonDrops", &DestructibleTile::uncommonDrops)
        .field("rareDrops", &DestructibleTile::rareDrops)
        .field("legendDrops", &DestructibleTile::legendDrops)
        .field("Range1", &DestructibleTile::Range1)
        .field("Range2", &DestructibleTile::Range2)
        .field("Range3", &DestructibleTile::Range3)
        .field("dropChance", &DestructibleTile::dropChance)
        .field("anim", &DestructibleTile::anim)
        .field("sound", &DestructibleTile::sound)
        .op("BulletCollide", &DestructibleTile::BulletCollide)
        .op("DropItem", &DestructibleTile::DropItem)
        .op("DestroyShopItem", &DestructibleTile::DestroyShopItem)
        .op("RemoveTile", &DestructibleTile::RemoveTile);
}

void DestructibleTile::Start() {
    instance = this;
    if (auto* ps = GetComponent<ParticleSystem>()) {
        sparkle = ps;
        ps->Play();
    }
    // Does nothing unless isShopItem is set.
    DestroyShopItem();
}

void DestructibleTile::BulletCollide() {
    if (CompareTag("Wall") || CompareTag("Shop Item")) return;
    if (ParticleSystem* ps = sparkle.get()) ps->Stop();
    if (shouldDropGun || shouldDropItem) {
        // The break animation drops the loot and removes the tile; without an animator the
        // tile would never break, so it drops and goes at once.
        if (Animator* a = anim.get()) {
            // The tile stays solid here; DropItem and RemoveTile come later from the animation's
            // events.
            a->SetTrigger("Break");
        } else {
            DropItem();
            RemoveTile();
        }
    } else {
        RemoveTile();
    }
    // Runs even after RemoveTile, since the tile's transform lasts until the end of the frame. The
    // draw is 0 to 3, so the crumble is turned by 0, 90, 180 or 270 degrees.
    if (GameObject* crumble = dirtCrumble.get())
        Instantiate(crumble, transform().position(), 90.0f * Random::Range(0, 4));
}

void DestructibleTile::OnCollisionEnter2D(const Collision2D& collision) {
    GameObject* other = collision.gameObject;
    if (!other) return;
    const bool dirt = CompareTag("Dirt");
    if (other->CompareTag("Overlap Box")) {
        // Clears the tile without loot or crumbles, and unlike BulletCollide it removes walls too.
        if (dirt || CompareTag("Wall")) removeNow();
        return;
    }
    if (dirt && (other->CompareTag("Enemy") || other->CompareTag("Boss"))) {
        BulletCollide();
        return;
    }
    if (other->CompareTag("Player")) {
        PlayerController* player = other->GetComponent<PlayerController>();
        // Covers a "Player" object that does not carry the controller itself.
        if (!player) player = PlayerController::instance.get();
        ArtifactManager* artifacts = ArtifactManager::instance.get();
        const bool drilling = player && (player->isMole || (artifacts && artifacts->hasDrill));
        // A knocked-back player breaks only dirt. Drilling has no tag test here and relies on
        // BulletCollide to refuse walls and shop displays, as the companion case below does.
        if ((dirt && player && player->isKnockedBack) || drilling) BulletCollide();
        return;
    }
    if (other->CompareTag("Companion")) BulletCollide();
}

void DestructibleTile::OnTriggerEnter2D(Collider2D* other) {
    if (!other || !CompareTag("Dirt")) return;
    if (other->CompareTag("Enemy") || other->CompareTag("Boss")) BulletCollide();
}

void DestructibleTile::gunRoll() {
    spawnGunFor(Random::Range(0.0f, 100.0f));
}

// With the default bounds 50, 20 and 5, r = 5 is legendary, 12 is rare, 35 uncommon and 80 common.
// A bound belongs to the rarer band. If the rare list is empty, 12 draws from the uncommon one
// instead.
void DestructibleTile::spawnGunFor(float r) {
    dropChance = r;
    // The bands are tested independently: with ordered bounds exactly one holds r.
    if (r >= 0 && r <= Range3)
        spawnHere(world::randomEntry(legendDrops.empty() ? uncommonDrops : legendDrops));
    if (r > Range3 && r <= Range2)
        spawnHere(world::randomEntry(rareDrops.empty() ? uncommonDrops : rareDrops));
    if (r > Range2 && r <= Range1) spawnHere(world::randomEntry(uncommonDrops));
    if (r > Range1 && r <= 100) spawnHere(world::randomEntry(commonDrops));
}

const std::vector<Ref<GameObject>>& DestructibleTile::itemListFor(float r) const {
    // Low draws are the rare ones: with Range1 at 50, 49.9 picks rareItems and exactly 50 picks
    // items.
    return !rareItems.empty() && r < Range1 ? rareItems : items;
}

const std::vector<Ref<GameObject>>& DestructibleTile::shopItemListFor(int a) const {
    // The comparison runs the other way from itemListFor and on a 0 to 9 scale: with Range1 at 7,
    // only draws of 8 and 9 are rare. A Range1 of 9 or more leaves every draw on items.
    return !rareItems.empty() && Range1 < static_cast<float>(a) ? rareItems : items;
}

void DestructibleTile::DropItem() {
    if (shouldDropGun) {
        gunRoll();
        return;
    }
    if (!shouldDropItem) return;
    // With no rare items the draw is skipped, and itemListFor falls back to items whatever r is.
    const float r = rareItems.empty() ? 100.0f : Random::Range(0.0f, 100.0f);
    spawnHere(world::randomEntry(itemListFor(r)));
    if (GameObject* s = sound.get()) spawnHere(s);
}

void DestructibleTile::DestroyShopItem() {
    if (!isShopItem) return;
    // Removal comes first, but the spawns below still use this tile's position and rotation.
    removeNow();
    if (shouldDropGun) {
        gunRoll();
    } else if (shouldDropItem) {
        const int a = rareItems.empty() ? 0 : Random::Range(0, 10);
        spawnHere(world::randomEntry(shopItemListFor(a)));
    }
}

void DestructibleTile::RemoveTile() {
    removeNow();
}

GameObject* DestructibleTile::spawnHere(GameObject* original) {
    if (!original) return nullptr;  // an empty list or an unset entry: nothing drops
    return Instantiate(original, transform().position(), transform().rotation());
}

void DestructibleTile::removeNow() {
    // Several contacts can break the same tile in one frame; only the first gets past here, so the
    // grid is refreshed once per tile.
    if (gameObject()->pendingDestroy()) return;
    Vec2 half{0.5f, 0.5f};
    auto* box = GetComponent<BoxCollider2D>();
    if (box) {
        // The box size is local, so it is scaled to world units; the absolute value keeps the
        // extents positive on a mirrored tile. A box 1 wide at scale -2 gives a half width of 1.
        // Without a box the tile counts as 1 by 1.
        const Vec3 s = transform().lossyScale();
        half = {box->size().x * 0.5f * std::abs(s.x), box->size().y * 0.5f * std::abs(s.y)};
    }
    const Vec3 p = transform().position();
    Destroy(gameObject());
    PathGrid* grid = PathGrid::active.get();
    if (!grid) return;
    // The corners are worked out as plain values because the posted update runs after the tile is
    // gone. A tile at (3, 4) with half extents 0.5 covers (2.5, 3.5) to (3.5, 4.5).
    const Vec2 a{p.x - half.x, p.y - half.y}, b{p.x + half.x, p.y + half.y};
    if (!Engine::get().inFixedStep()) {
        // Outside the physics step the collider can leave the world at once (destruction waits
        // for the end of the frame), so the grid under the tile is rebuilt now.
        if (box) box->setEnabled(false);
        grid->UpdateRegion(a, b);
        return;
    }
    // Inside a contact hook the collider must stay until the step is over (the other side of
    // the contact is still being told about it); the grid follows at the next frame, once the
    // tile is gone.
    Ref<PathGrid> later(grid);
    MainQueue::post([later, a, b] {
        // The grid itself may be gone by the time this runs, hence the handle and the test.
        if (PathGrid* g = later.get()) g->UpdateRegion(a, b);
    });
}

MD_REGISTER_COMPONENT(DestructibleTile)

}  // namespace md
