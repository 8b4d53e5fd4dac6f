#pragma once
// The physics world behind the components: one Box2D world, the records that tie colliders and
// bodies to it, the touching pairs and the hooks they send. Internal to engine/physics (the only
// place that sees Box2D); game code uses Physics2D, Rigidbody2D and the colliders.
#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

#include "engine/core/Pool.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace md {

class PhysicsWorld final : public EngineSystem, public b2ContactFilter, public b2ContactListener {
  public:
    static PhysicsWorld& get();

    // EngineSystem.
    void fixedStep(float dt) override;
    void beforeSceneUnload() override;
    void afterSceneLoad() override;
    void reset() override;

    // Box2D callbacks.
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;

    // Components.
    void colliderEnabled(Collider2D* c);
    void colliderDisabled(Collider2D* c);
    void colliderChanged(Collider2D* c, bool structural);
    void colliderDestroyed(Collider2D* c);
    void bodyEnabled(Rigidbody2D* rb);
    void bodyDisabled(Rigidbody2D* rb);
    void bodyRebuild(Rigidbody2D* rb);
    void bodySimulated(Rigidbody2D* rb);
    void bodyPropertiesChanged(Rigidbody2D* rb);

    Vec2 velocity(const Rigidbody2D* rb) const;
    void setVelocity(Rigidbody2D* rb, Vec2 v);
    float angularVelocity(const Rigidbody2D* rb) const;  // degrees per second
    void setAngularVelocity(Rigidbody2D* rb, float degPerSecond);
    void addForce(Rigidbody2D* rb, Vec2 f, ForceMode2D mode);
    void addTorque(Rigidbody2D* rb, float t, ForceMode2D mode);
    Vec2 position(const Rigidbody2D* rb) const;
    void setPose(Rigidbody2D* rb, const Vec2* position, const float* rotationDeg);
    float rotation(const Rigidbody2D* rb) const;
    Rigidbody2D* attachedRigidbody(const Collider2D* c) const;
    Bounds2D bounds(const Collider2D* c) const;
    bool overlapPoint(const Collider2D* c, Vec2 p) const;

    // Physics2D.
    Vec2 gravity() const;
    void setGravity(Vec2 g);
    void ignoreLayerCollision(int a, int b, bool ignore);
    bool layersCollide(int a, int b) const { return (layerMask_[a & 31] >> (b & 31)) & 1u; }
    void resetLayerMatrix();
    void ignoreCollision(Collider2D* a, Collider2D* b, bool ignore);
    bool ignoresCollision(const Collider2D* a, const Collider2D* b) const;

    enum class QueryShape { Circle, Box, Point };
    int overlap(QueryShape kind, Vec2 center, Vec2 size, float angleDeg, std::uint32_t mask,
                std::vector<Collider2D*>& out);
    int raycast(Vec2 origin, Vec2 dir, float distance, std::uint32_t mask, bool all, bool solidOnly,
                std::vector<RaycastHit2D>& out);
    RaycastHit2D particleContact(GameObject* system, Vec2 from, Vec2 to, float radius,
                                 std::uint32_t mask);
    PhysicsStats stats() const;

  private:
    PhysicsWorld();
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

    enum class TouchKind : std::uint8_t { Trigger, Collision };
    enum class Source : std::uint8_t { Box2D, Sweep, Overlap };
    enum class Phase { Enter, Stay, Exit };

    // A shape in its body's frame. Projectiles keep theirs here instead of in Box2D fixtures.
    struct LocalShape {
        bool circle = true;
        b2CircleShape c;
        b2PolygonShape p;
        const b2Shape* shape() const { return circle ? static_cast<const b2Shape*>(&c) : &p; }
    };

    struct BodyRec {
        bool live = false;
        Rigidbody2D* rb = nullptr;  // nullptr: the static body of one collider without a body
        GameObject* object = nullptr;
        b2Body* body = nullptr;  // nullptr for projectiles
        bool projectile = false;
        RigidbodyType2D type = RigidbodyType2D::Static;
        bool simulated = true;
        std::vector<std::uint32_t> colliders;
        std::uint64_t poseKey = 0;
        Vec3 scale{1, 1, 1};
        Vec2 lastPos{};
        float lastAngle = 0;
        // Projectile motion (radians, metres per second).
        Vec2 pos{}, vel{}, force{};
        Vec2 startPos{};  // where this step's sweep began
        float angle = 0, angVel = 0, torque = 0;
        float mass = 1, invMass = 1, invInertia = 0;
        std::uint32_t listIndex = kNone;  // place in projectiles_ or movers_
    };

    struct ColliderRec {
        bool live = false;
        Collider2D* col = nullptr;
        std::uint32_t serial = 0;
        std::uint32_t body = kNone;
        bool trigger = false;
        int layer = 0;
        std::vector<b2Fixture*> fixtures;
        std::vector<LocalShape> shapes;  // projectile colliders only
        b2AABB aabb{};                   // projectile colliders: bounds at the current pose
        std::vector<std::uint32_t> touches;
        std::uint64_t relKey = 0;  // colliders on a child of their body's object
        bool onChild = false;
        bool kinematicList = false;
        std::uint32_t queryStamp = 0;
    };

    struct Touch {
        bool live = false;
        bool ending = false;
        bool enterSent = false;
        TouchKind kind = TouchKind::Trigger;
        Source source = Source::Box2D;
        std::uint32_t col[2] = {kNone, kNone};
        std::uint32_t serial[2] = {0, 0};
        Collider2D* comp[2] = {nullptr, nullptr};
        GameObject* bodyObject[2] = {nullptr, nullptr};  // when the body sits on another object
        int b2count = 0;
        b2Contact* contact = nullptr;
        std::uint64_t bornStep = 0;
        std::uint64_t seenStep = 0;
        Vec2 relVel{};  // velocity of side 1 minus side 0, as the touch began
        // Sweep and overlap touches carry their own contact, normal towards side 0.
        int pointCount = 0;
        ContactPoint2D points[1];
    };

    struct SweepHit {
        std::uint32_t other;
        std::uint32_t self;
        float t;
        Vec2 point, normal;
        float separation;
        TouchKind kind;
        bool initial;
        bool blocks;
    };

    struct IgnoreKey {
        std::uint64_t a, b;
        bool operator==(const IgnoreKey& o) const { return a == o.a && b == o.b; }
    };
    struct IgnoreHash {
        std::size_t operator()(const IgnoreKey& k) const {
            return std::hash<std::uint64_t>{}(k.a * 0x9E3779B97F4A7C15ull ^ k.b);
        }
    };
    // Every enemy shot ignores its shooter, so pairs come and go all through a fight: their
    // nodes come from the engine's recycled blocks rather than the system allocator.
    template <class T>
    struct PooledAllocator {
        using value_type = T;
        PooledAllocator() = default;
        template <class U>
        PooledAllocator(const PooledAllocator<U>&) {}  // NOLINT: rebinding converts implicitly
        T* allocate(std::size_t n) { return static_cast<T*>(pool::allocate(n * sizeof(T))); }
        void deallocate(T* p, std::size_t n) noexcept { pool::release(p, n * sizeof(T)); }
        friend bool operator==(const PooledAllocator&, const PooledAllocator&) { return true; }
    };

    // A scope in which exits are only queued; the outermost one delivers them on the way out.
    struct Busy {
        PhysicsWorld& w;
        explicit Busy(PhysicsWorld& world) : w(world) { ++w.busy_; }
        ~Busy();
    };

    // Records.
    std::uint32_t newBody();
    std::uint32_t newCollider();
    std::uint32_t newTouch();
    void freeTouch(std::uint32_t id);
    BodyRec* bodyOf(const Rigidbody2D* rb);
    const BodyRec* bodyOf(const Rigidbody2D* rb) const;
    std::uint32_t colliderId(const b2Fixture* f) const {
        return static_cast<std::uint32_t>(const_cast<b2Fixture*>(f)->GetUserData().pointer) - 1;
    }

    std::uint32_t ensureBody(Rigidbody2D* rb);
    void destroyBody(std::uint32_t id);
    void attachCollider(Collider2D* c);
    void removeCollider(std::uint32_t id);
    void buildShapes(std::uint32_t colliderId, std::vector<LocalShape>& out);
    static void resetBodyRec(BodyRec& b);
    void createFixtures(std::uint32_t colliderId);
    void refreshShapes(std::uint32_t colliderId);
    void applyMass(std::uint32_t bodyId);
    void reattachBelow(Rigidbody2D* rb, GameObject* root);
    void updateKinematicList(std::uint32_t colliderId);
    void endAllTouches(std::uint32_t colliderId);
    void endTouchesOfSource(std::uint32_t colliderId, Source source, bool unseenOnly);

    // Pair rules.
    bool pairAllowed(const ColliderRec& a, const ColliderRec& b) const;
    bool pairKind(const ColliderRec& a, const ColliderRec& b, TouchKind& kind) const;
    RigidbodyType2D typeOf(const ColliderRec& c) const;
    Vec2 velocityOf(const ColliderRec& c) const;
    void refilterLayer(int a, int b);
    void refilterCollider(std::uint32_t id);
    void wakeAround(std::uint32_t id);

    // Touches.
    std::uint32_t findTouch(std::uint32_t a, std::uint32_t b) const;
    std::uint32_t addTouch(std::uint32_t a, std::uint32_t b, TouchKind kind, Source source);
    void endTouch(std::uint32_t id);
    void touchSwept(const SweepHit& hit);

    // The step.
    void syncIn();
    void teleport(std::uint32_t bodyId);
    void writeBack();
    void sweepProjectiles(float dt);
    void sweepOne(std::uint32_t bodyId, float dt);
    void sweepProjectilePairs();
    void castShape(const LocalShape& s, const b2Transform& xf0, b2Vec2 delta, std::uint32_t self,
                   std::uint32_t skipBody, std::vector<SweepHit>& hits, bool solidOnly,
                   std::uint32_t mask);
    bool castAgainst(const b2Shape* target, const b2Transform& xfTarget, const LocalShape& s,
                     const b2Transform& xf0, b2Vec2 delta, SweepHit& hit) const;
    void overlapKinematic();
    void dispatch();
    void deliver(Phase phase, std::uint32_t touchId);
    void flushExits();
    void deliverQueuedExits();
    void sendTrigger(Phase phase, Collider2D* self, Collider2D* other);
    void sendCollision(Phase phase, Collider2D* self, const Collision2D& c);
    // `t` is the pair as it was when its delivery began; `tid` names it in `touches_`, whose
    // record tells whether the pair and its Box2D contact still exist (the other side's hooks
    // may have ended it or destroyed a fixture).
    void fillCollision(const Touch& t, std::uint32_t tid, int side, Phase phase, Collision2D& out);
    bool shouldReceive(Phase phase, Collider2D* self) const;

    std::unique_ptr<b2World> world_;
    std::vector<BodyRec> bodies_;
    std::vector<std::uint32_t> freeBodies_;
    std::vector<ColliderRec> colliders_;
    std::vector<std::uint32_t> freeColliders_;
    std::vector<Touch> touches_;
    std::vector<std::uint32_t> freeTouches_;
    std::vector<std::uint32_t> projectiles_;
    std::vector<std::uint32_t> movers_;  // dynamic and kinematic Box2D bodies
    std::vector<std::uint32_t> kinematicColliders_;
    std::vector<std::uint32_t> childColliders_;
    std::vector<std::uint32_t> enterQueue_;
    std::vector<std::uint32_t> exitQueue_;
    std::vector<std::uint32_t> maybeEnding_;
    std::vector<SweepHit> hitScratch_;
    struct SweptBox {
        float x0, x1, y0, y1;
        std::uint32_t body;
    };
    std::vector<SweptBox> sweptScratch_;
    std::vector<LocalShape> shapeScratch_;
    std::vector<ColliderShape> colliderShapeScratch_;
    std::vector<std::uint32_t> idScratch_;
    std::vector<RaycastHit2D> rayScratch_;
    std::vector<RaycastHit2D> particleScratch_;
    std::vector<Collider2D*> colliderScratch_;
    std::vector<Collider2D*> reattachScratch_;
    // Lists for bodyDisabled, bodyRebuild and reattachBelow: borrowed, since attaching and
    // removing can nest.
    pool::Spares<std::vector<Collider2D*>> spareColliderLists_;
    pool::Spares<std::vector<std::uint32_t>> spareIdLists_;
    std::unordered_set<IgnoreKey, IgnoreHash, std::equal_to<IgnoreKey>, PooledAllocator<IgnoreKey>>
        ignores_;
    std::uint32_t layerMask_[32];
    std::uint32_t nextSerial_ = 1;
    std::uint32_t queryStamp_ = 1;
    std::uint64_t stepIndex_ = 0;
    int busy_ = 0;
    bool inStep_ = false;
    bool dispatching_ = false;
    bool flushing_ = false;
    bool unloading_ = false;
    bool pairSearch_ = false;
    PhysicsStats stats_;
};

}  // namespace md
