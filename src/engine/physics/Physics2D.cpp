/*
 * Gives game code static entry points to the one PhysicsWorld, with little logic of its own.
 * Queries with an out vector pass it straight to the world, and those that return a vector fill a
 * local one. Those that return a single result fill a shared buffer and take its front element.
 * Overlaps are reported in creation order, so the single overlap forms give the oldest match, not
 * the nearest.
 */
#include "engine/physics/Physics2D.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace md {

namespace {
PhysicsWorld& world() {
    return PhysicsWorld::get();
}
// One-result queries fill these; queries never call game code, so they cannot nest.
std::vector<Collider2D*>& colliderBuffer() {
    // Kept between calls so its storage is reused. The contents last only until the next query
    // that uses it, so callers take the front element and keep no reference.
    static std::vector<Collider2D*> buffer;
    return buffer;
}
std::vector<RaycastHit2D>& hitBuffer() {
    static std::vector<RaycastHit2D> buffer;
    return buffer;
}
}  // namespace

Transform* Collision2D::transform() const {
    // A default Collision2D has no object, so this gives null instead of following the pointer.
    return gameObject ? &gameObject->transform() : nullptr;
}

Vec2 Physics2D::gravity() {
    return world().gravity();
}
void Physics2D::setGravity(Vec2 g) {
    world().setGravity(g);
}

void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) {
    world().ignoreLayerCollision(a, b, ignore);
}
bool Physics2D::GetIgnoreLayerCollision(int a, int b) {
    // Layers outside 0..31 count as not ignored; the world's ignoreLayerCollision() refuses the
    // same numbers with an error.
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    // The world records which layers collide, so the answer is inverted.
    return !world().layersCollide(a, b);
}
void Physics2D::resetLayerCollisionMatrix() {
    // Each call sets both halves of the symmetric matrix, so b can start at a: 528 pairs instead
    // of 1024. Going through this call also refilters the colliders on layers whose setting
    // changes, which writing the masks alone would not do.
    for (int a = 0; a < 32; ++a)
        for (int b = a; b < 32; ++b) world().ignoreLayerCollision(a, b, false);
}
void Physics2D::IgnoreCollision(Collider2D* a, Collider2D* b, bool ignore) {
    world().ignoreCollision(a, b, ignore);
}
bool Physics2D::GetIgnoreCollision(const Collider2D* a, const Collider2D* b) {
    // False when either collider is null. The order of the two does not matter, since the world
    // sorts their keys.
    return world().ignoresCollision(a, b);
}

Collider2D* Physics2D::OverlapCircle(Vec2 center, float radius, std::uint32_t layerMask) {
    auto& out = colliderBuffer();
    // A circle has one extent, so the radius fills both components of the size argument and the
    // angle stays 0.
    world().overlap(PhysicsWorld::QueryShape::Circle, center, {radius, radius}, 0, layerMask, out);
    return out.empty() ? nullptr : out.front();
}
int Physics2D::OverlapCircleAll(Vec2 center, float radius, std::vector<Collider2D*>& out,
                                std::uint32_t layerMask) {
    return world().overlap(PhysicsWorld::QueryShape::Circle, center, {radius, radius}, 0, layerMask,
                           out);
}
std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vec2 center, float radius,
                                                     std::uint32_t layerMask) {
    std::vector<Collider2D*> out;
    OverlapCircleAll(center, radius, out, layerMask);
    return out;
}

Collider2D* Physics2D::OverlapBox(Vec2 center, Vec2 size, float angleDeg, std::uint32_t layerMask) {
    auto& out = colliderBuffer();
    // Unlike the circle, which passes its radius, a box passes its full size, not half of it.
    world().overlap(PhysicsWorld::QueryShape::Box, center, size, angleDeg, layerMask, out);
    return out.empty() ? nullptr : out.front();
}
int Physics2D::OverlapBoxAll(Vec2 center, Vec2 size, float angleDeg, std::vector<Collider2D*>& out,
                             std::uint32_t layerMask) {
    return world().overlap(PhysicsWorld::QueryShape::Box, center, size, angleDeg, layerMask, out);
}
std::vector<Collider2D*> Physics2D::OverlapBoxAll(Vec2 center, Vec2 size, float angleDeg,
                                                  std::uint32_t layerMask) {
    std::vector<Collider2D*> out;
    OverlapBoxAll(center, size, angleDeg, out, layerMask);
    return out;
}

Collider2D* Physics2D::OverlapPoint(Vec2 point, std::uint32_t layerMask) {
    auto& out = colliderBuffer();
    // A point has no extent, so the size and angle are zero.
    world().overlap(PhysicsWorld::QueryShape::Point, point, {}, 0, layerMask, out);
    return out.empty() ? nullptr : out.front();
}

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance,
                                std::uint32_t layerMask) {
    auto& out = hitBuffer();
    // The first flag is the only difference from the call in RaycastAll(): here just the nearest
    // hit is wanted. With no hit the default result has a null collider and tests false.
    world().raycast(origin, direction, distance, layerMask, false, false, out);
    return out.empty() ? RaycastHit2D{} : out.front();
}

int Physics2D::RaycastAll(Vec2 origin, Vec2 direction, float distance,
                          std::vector<RaycastHit2D>& out, std::uint32_t layerMask) {
    return world().raycast(origin, direction, distance, layerMask, true, false, out);
}

RaycastHit2D Physics2D::particleContact(GameObject* system, Vec2 from, Vec2 to, float radius,
                                        std::uint32_t layerMask) {
    // Unlike the queries above, this can run game code through OnParticleCollision, so it uses
    // neither shared buffer.
    return world().particleContact(system, from, to, radius, layerMask);
}

PhysicsStats Physics2D::stats() {
    return world().stats();
}

}  // namespace md
