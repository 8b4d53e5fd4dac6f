/*
 * Independent components that share no state: some act once, at their start or on a contact,
 * others check in each frame. Where chance is involved, one method rolls the number and another
 * turns it into a result, so the ore choice can be followed from its arguments alone.
 */
#include "world/Terrain.h"

#include <algorithm>

#include "enemies/FloatingEnemy.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/CompositeCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "player/PlayerController.h"
#include "world/RandomEntry.h"

namespace md {

void OreSpawnManager::describe(ClassBuilder<OreSpawnManager>& b) {
    b.field("normalOre", &OreSpawnManager::normalOre)
        .field("normalOre2", &OreSpawnManager::normalOre2)
        .field("superOre", &OreSpawnManager::superOre)
        .field("shopOre", &OreSpawnManager::shopOre)
        .field("superSpawnPercent", &OreSpawnManager::superSpawnPercent)
        .op("SpawnOre", &OreSpawnManager::SpawnOre);
}

void OreSpawnManager::Start() {
    SpawnOre();
}

// The order of the tests is the priority. With superSpawnPercent 10 and no shop ore, r = 7 gives
// the super ore whatever pick is; r = 40 gives normalOre2 for pick 6 and normalOre for pick 5. An
// empty handle leaves the spot bare.
GameObject* OreSpawnManager::oreFor(float r, int pick) const {
    if (GameObject* shop = shopOre.get()) return shop;
    if (r <= superSpawnPercent) return superOre.get();
    if (normalOre2 && pick >= 6) return normalOre2.get();
    return normalOre.get();
}

void OreSpawnManager::SpawnOre() {
    const float r = Random::Range(0.0f, 100.0f);
    // Draws 0 to 10, so normalOre2 takes 5 of the 11 values (6 to 10) among the rolls that miss
    // the super ore.
    const int pick = normalOre2 ? Random::Range(0, 11) : 0;
    if (GameObject* ore = oreFor(r, pick))
        Instantiate(ore, transform().position(), transform().rotation());
}

void HoleObjects::describe(ClassBuilder<HoleObjects>& b) {
    b.field("notHole", &HoleObjects::notHole);
}

// The first touch of a floating enemy turns off collision for this one pair of colliders, so that
// enemy passes from then on while others are still stopped.
void HoleObjects::OnCollisionEnter2D(const Collision2D& collision) {
    GameObject* other = collision.gameObject;
    if (!other || !other->GetComponent<FloatingEnemy>()) return;
    auto* circle = other->GetComponent<CircleCollider2D>();
    // If notHole does not match the collider present, own is null and the enemy stays blocked.
    Collider2D* own = notHole ? static_cast<Collider2D*>(GetComponent<BoxCollider2D>())
                              : static_cast<Collider2D*>(GetComponent<CompositeCollider2D>());
    if (circle && own) Physics2D::IgnoreCollision(circle, own);
}

void ObstacleDrop::describe(ClassBuilder<ObstacleDrop>& b) {
    b.field("anim", &ObstacleDrop::anim)
        .field("distanceFromPlayer", &ObstacleDrop::distanceFromPlayer)
        .field("Stalag", &ObstacleDrop::Stalag)
        .field("Boulder", &ObstacleDrop::Boulder)
        .field("Spike", &ObstacleDrop::Spike);
}

// Nothing here records a drop: the triggers are set in each frame the player is near enough, so
// falling just once is up to the animator controller.
void ObstacleDrop::Update() {
    PlayerController* player = PlayerController::instance.get();
    Animator* a = anim.get();
    if (!player || !a) return;
    // The distance counts z as well, so an offset in depth shortens the reach on the floor.
    const Vec3 d = player->transform().position() - transform().position();
    if (std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) >= distanceFromPlayer) return;
    if (Stalag) a->SetTrigger("Stalagmite");
    if (Boulder) a->SetTrigger("Boulder");
    if (Spike) a->SetTrigger("Spike");
}

void Breakable::describe(ClassBuilder<Breakable>& b) {
    b.field("shouldDropItem", &Breakable::shouldDropItem)
        .field("itemsToDrop", &Breakable::itemsToDrop)
        .field("itemDropPercent", &Breakable::itemDropPercent)
        .op("BulletCollide", &Breakable::BulletCollide);
}

void Breakable::BulletCollide() {
    if (gameObject()->pendingDestroy()) return;  // already broken this frame
    // The object is only marked for destruction here, so dropFor can still read its transform.
    Destroy(gameObject());
    if (shouldDropItem) dropFor(Random::Range(0.0f, 100.0f));
}

void Breakable::dropFor(float r) {
    // The strict comparison keeps a chance of 0 from ever dropping, even on r = 0, and the test
    // for 100 lets a roll of exactly 100 through.
    if (!(r < itemDropPercent || itemDropPercent == 100)) return;
    if (GameObject* item = world::randomEntry(itemsToDrop))
        Instantiate(item, transform().position(), transform().rotation());
}

void BrokenPieces::describe(ClassBuilder<BrokenPieces>& b) {
    b.field("moveSpeed", &BrokenPieces::moveSpeed)
        .field("deceleration", &BrokenPieces::deceleration)
        .field("lifetime", &BrokenPieces::lifetime)
        .field("theBody", &BrokenPieces::theBody)
        .field("fadeSpeed", &BrokenPieces::fadeSpeed);
}

// Each axis is drawn on its own, so a diagonal piece can be faster than moveSpeed: up to about
// 4.24 for a moveSpeed of 3.
void BrokenPieces::Start() {
    moveDirection.x = Random::Range(-moveSpeed, moveSpeed);
    moveDirection.y = Random::Range(-moveSpeed, moveSpeed);
}

void BrokenPieces::Update() {
    const float dt = Time::deltaTime();
    transform().setPosition(transform().position() + moveDirection * dt);
    // The share of speed lost in this frame: at deceleration 5 and dt 0.02 it is 0.1. Without the
    // clamp a frame of 0.3 s would give 1.5 and send the piece backwards.
    const float t = std::clamp(deceleration * dt, 0.0f, 1.0f);
    moveDirection = moveDirection + (Vec3{} - moveDirection) * t;
    lifetime -= dt;
    if (lifetime >= 0) return;
    SpriteRenderer* body = theBody.get();
    // With no sprite to fade, the piece goes as soon as its lifetime is over.
    if (!body) {
        Destroy(gameObject());
        return;
    }
    // Fading starts only after the lifetime; from full alpha at fadeSpeed 2.5 it takes 0.4 s, and
    // the piece is destroyed at zero.
    body->color.a = std::max(0.0f, body->color.a - fadeSpeed * dt);
    if (body->color.a <= 0) Destroy(gameObject());
}

MD_REGISTER_COMPONENT(OreSpawnManager)
MD_REGISTER_COMPONENT(HoleObjects)
MD_REGISTER_COMPONENT(ObstacleDrop)
MD_REGISTER_COMPONENT(Breakable)
MD_REGISTER_COMPONENT(BrokenPieces)

}  // namespace md
