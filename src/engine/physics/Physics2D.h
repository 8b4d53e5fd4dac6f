#pragma once
// 2D physics for game code: the layer collision matrix, collision ignores between colliders,
// queries, the contact data handed to hooks, and the entry point the particle system uses.
//
// Each fixed step (after every FixedUpdate) the world moves its bodies, sweeps its projectiles
// and then delivers the contact hooks of that step, in this order: enters, stays, exits. A pair
// that starts touching gets its enter in that step and its stays from the next step on, every
// step while it touches (resting and sleeping bodies included). Within a pair the older
// collider's side hears each hook first. Hooks go to every component of both objects, enabled
// or not (and to the body's object too, when a collider sits on a child of its body); inside
// them the frame delta is the fixed step.
//
// Rules of contact:
//   - collision hooks between two solid colliders when at least one body is dynamic;
//   - trigger hooks when either collider is a trigger and at least one side has a dynamic or
//     kinematic body (a kinematic trigger notices static colliders, a static one does not);
//   - never between two colliders of one body, nor between layers the matrix ignores (that also
//     silences trigger hooks), nor between two colliders told to ignore each other.
// A collider that leaves the world while touching (disabled, its object deactivated or
// destroyed, its body switched off) sends the exits at once, or after the step's stays when that
// happens inside a hook; an object being destroyed hears no exits itself. Enabling a collider
// again while it overlaps gives a new enter at the next step. While a scene unloads, only
// objects kept across the load hear about the colliders that go.
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/Math.h"

namespace md {

class Collider2D;
class GameObject;
class Rigidbody2D;
class Transform;

struct ContactPoint2D {
    Vec2 point{};
    // Points away from the other collider, towards the one receiving the hook.
    Vec2 normal{};
    // Negative while the shapes overlap.
    float separation = 0;
};

// What a collision hook receives, seen from the receiving side.
struct Collision2D {
    Collider2D* collider = nullptr;       // the other side's collider
    Collider2D* otherCollider = nullptr;  // the receiving side's own collider
    Rigidbody2D* rigidbody = nullptr;     // the other side's body (nullptr for a static collider)
    Rigidbody2D* otherRigidbody = nullptr;
    GameObject* gameObject = nullptr;  // the other side's object
    // The other side's velocity minus the receiver's, taken as the contact began (for an enter)
    // or now (for a stay or an exit).
    Vec2 relativeVelocity{};
    int contactCount = 0;
    ContactPoint2D contacts[2];

    Transform* transform() const;
    const ContactPoint2D& GetContact(int index) const { return contacts[index < 1 ? 0 : 1]; }
    // The first contact's normal (zero when there is no contact point, as in an exit).
    Vec2 normal() const { return contactCount > 0 ? contacts[0].normal : Vec2{}; }
};

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vec2 point{};
    Vec2 normal{};
    float distance = 0;
    float fraction = 0;
    explicit operator bool() const { return collider != nullptr; }
};

struct PhysicsStats {
    std::uint64_t steps = 0;
    std::uint64_t enters = 0, stays = 0, exits = 0;  // pairs reported (each reaches both sides)
    int bodies = 0, projectiles = 0, colliders = 0, touchingPairs = 0;
};

class Physics2D {
  public:
    static constexpr std::uint32_t AllLayers = 0xFFFFFFFFu;
    // Every layer except 2 ("Ignore Raycast").
    static constexpr std::uint32_t DefaultRaycastLayers = ~(1u << 2);
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    static Vec2 gravity();
    static void setGravity(Vec2 g);

    // The layer matrix is global: it outlasts scene loads (only an engine reset clears it).
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    // Lets every layer collide with every other again.
    static void resetLayerCollisionMatrix();
    // Lasts until either collider is destroyed (disabling keeps it).
    static void IgnoreCollision(Collider2D* a, Collider2D* b, bool ignore = true);
    static bool GetIgnoreCollision(const Collider2D* a, const Collider2D* b);

    // Queries see triggers as well as solid colliders, and report each collider (not each
    // object) in creation order. The forms with an `out` vector clear it, fill it and return
    // the count without allocating once the vector has grown; the others allocate a result.
    static Collider2D* OverlapCircle(Vec2 center, float radius,
                                     std::uint32_t layerMask = DefaultRaycastLayers);
    static int OverlapCircleAll(Vec2 center, float radius, std::vector<Collider2D*>& out,
                                std::uint32_t layerMask = DefaultRaycastLayers);
    static std::vector<Collider2D*> OverlapCircleAll(
        Vec2 center, float radius, std::uint32_t layerMask = DefaultRaycastLayers);
    // A box of `size` centred on `center`, turned by `angleDeg`.
    static Collider2D* OverlapBox(Vec2 center, Vec2 size, float angleDeg,
                                  std::uint32_t layerMask = DefaultRaycastLayers);
    static int OverlapBoxAll(Vec2 center, Vec2 size, float angleDeg, std::vector<Collider2D*>& out,
                             std::uint32_t layerMask = DefaultRaycastLayers);
    static std::vector<Collider2D*> OverlapBoxAll(Vec2 center, Vec2 size, float angleDeg,
                                                  std::uint32_t layerMask = DefaultRaycastLayers);
    static Collider2D* OverlapPoint(Vec2 point, std::uint32_t layerMask = DefaultRaycastLayers);

    // The nearest collider along the ray. A ray that starts inside a collider reports that
    // collider at distance 0, at the origin, with the normal facing back along the ray.
    static RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance = Infinity,
                                std::uint32_t layerMask = DefaultRaycastLayers);
    // Every collider along the ray, nearest first (colliders the ray starts in come first).
    static int RaycastAll(Vec2 origin, Vec2 direction, float distance,
                          std::vector<RaycastHit2D>& out,
                          std::uint32_t layerMask = DefaultRaycastLayers);

    // For particle systems whose particles collide: sweeps a particle of `radius` from `from`
    // to `to` against the solid colliders on `layerMask` (the layer matrix does not apply; a
    // particle system has its own mask). On a hit, OnParticleCollision(touched object) goes to
    // every component of `system` and OnParticleCollision(system) to every component of the
    // touched object; the hit is returned so the particle can bounce or die.
    static RaycastHit2D particleContact(GameObject* system, Vec2 from, Vec2 to, float radius,
                                        std::uint32_t layerMask = AllLayers);

    static PhysicsStats stats();
};

}  // namespace md
