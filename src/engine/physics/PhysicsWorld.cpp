#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace md {
namespace {

// Solver effort: enough for piles of enemies without visible overlap.
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
constexpr float kFriction = 0.4f;
// A ray of "infinite" length still needs an end point for the tree.
constexpr float kMaxRayLength = 1.0e5f;

b2Vec2 tob2(Vec2 v) {
    return {v.x, v.y};
}
Vec2 fromb2(const b2Vec2& v) {
    return {v.x, v.y};
}

std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
    return h ^ (v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2));
}

// Changes whenever a transform on the chain from `t` up to (not including) `stop` is written or
// re-parented: the cheap test for "somebody moved this object".
std::uint64_t chainKey(const Transform* t, const Transform* stop) {
    std::uint64_t k = 1469598103934665603ull;
    for (; t && t != stop; t = t->parent())
        k = mix(mix(k, reinterpret_cast<std::uintptr_t>(t)), t->version());
    return k;
}

// Turns a normal round without leaving a negative zero in data and dumps.
Vec2 flip(Vec2 v) {
    return {0.0f - v.x, 0.0f - v.y};
}

bool finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// b2PolygonShape::Set quietly turns a degenerate outline into a unit box; refuse those first.
bool validPolygon(b2Vec2* pts, int& n) {
    int m = 0;
    const float weld = 0.5f * b2_linearSlop;
    for (int i = 0; i < n; ++i) {
        if (!std::isfinite(pts[i].x) || !std::isfinite(pts[i].y)) return false;
        bool unique = true;
        for (int j = 0; j < m; ++j)
            if (b2DistanceSquared(pts[i], pts[j]) < weld * weld) unique = false;
        if (unique) pts[m++] = pts[i];
    }
    n = m;
    if (n < 3) return false;
    float area = 0;
    for (int i = 0; i < n; ++i) area += b2Cross(pts[i], pts[(i + 1) % n]);
    return std::fabs(area) * 0.5f > b2_linearSlop * b2_linearSlop;
}

void grow(b2AABB& box, const b2AABB& add, bool& first) {
    if (first)
        box = add;
    else
        box.Combine(add);
    first = false;
}

template <class Fn>
void forEachComponent(GameObject* o, Fn&& fn) {
    // Hooks may add components: index afresh each time.
    for (std::size_t i = 0; i < o->components().size(); ++i) fn(o->components()[i].get());
}

bool rootPersistent(GameObject* o) {
    Transform* r = o->transform().root();
    return r->gameObject()->isPersistent();
}

}  // namespace

PhysicsWorld& PhysicsWorld::get() {
    static PhysicsWorld* world = [] {
        auto* w = new PhysicsWorld();  // lives until exit, like the engine
        Engine::get().addSystem(w);
        return w;
    }();
    return *world;
}

namespace {
[[maybe_unused]] const bool kRegistered = (PhysicsWorld::get(), true);
}

PhysicsWorld::PhysicsWorld() {
    reset();
}

PhysicsWorld::Busy::~Busy() {
    if (--w.busy_ == 0 && !w.inStep_ && !w.dispatching_) w.flushExits();
}

void PhysicsWorld::reset() {
    // Every object is gone by now (the engine destroys them first); start from a clean world.
    bodies_.clear();
    freeBodies_.clear();
    colliders_.clear();
    freeColliders_.clear();
    touches_.clear();
    freeTouches_.clear();
    projectiles_.clear();
    movers_.clear();
    kinematicColliders_.clear();
    childColliders_.clear();
    enterQueue_.clear();
    exitQueue_.clear();
    maybeEnding_.clear();
    ignores_.clear();
    resetLayerMatrix();
    world_ = std::make_unique<b2World>(b2Vec2(0, 0));
    world_->SetContactFilter(this);
    world_->SetContactListener(this);
    stepIndex_ = 0;
    pairSearch_ = false;
    stats_ = {};
    busy_ = 0;
    inStep_ = dispatching_ = flushing_ = unloading_ = false;
}

void PhysicsWorld::beforeSceneUnload() {
    unloading_ = true;
}
void PhysicsWorld::afterSceneLoad() {
    unloading_ = false;
}

// ---------------------------------------------------------------------------------------------
// Records.

// A record starts over but keeps its collider list's capacity: bodies come and go with every
// bullet.
void PhysicsWorld::resetBodyRec(BodyRec& b) {
    std::vector<std::uint32_t> colliders = std::move(b.colliders);
    colliders.clear();
    b = BodyRec{};
    b.colliders = std::move(colliders);
}

std::uint32_t PhysicsWorld::newBody() {
    std::uint32_t id;
    if (!freeBodies_.empty()) {
        id = freeBodies_.back();
        freeBodies_.pop_back();
        resetBodyRec(bodies_[id]);
    } else {
        id = static_cast<std::uint32_t>(bodies_.size());
        bodies_.emplace_back();
    }
    bodies_[id].live = true;
    return id;
}

std::uint32_t PhysicsWorld::newCollider() {
    std::uint32_t id;
    if (!freeColliders_.empty()) {
        id = freeColliders_.back();
        freeColliders_.pop_back();
        ColliderRec& c = colliders_[id];
        // Keep the vectors' capacity: colliders come and go with every bullet.
        c.fixtures.clear();
        c.shapes.clear();
        c.touches.clear();
        c.col = nullptr;
        c.body = kNone;
        c.onChild = c.kinematicList = false;
        c.relKey = 0;
    } else {
        id = static_cast<std::uint32_t>(colliders_.size());
        colliders_.emplace_back();
    }
    colliders_[id].live = true;
    colliders_[id].serial = nextSerial_++;
    // Room for a few touches up front, so a fresh record does not grow its list at every contact.
    colliders_[id].touches.reserve(8);
    return id;
}

std::uint32_t PhysicsWorld::newTouch() {
    std::uint32_t id;
    if (!freeTouches_.empty()) {
        id = freeTouches_.back();
        freeTouches_.pop_back();
        touches_[id] = Touch{};
    } else {
        id = static_cast<std::uint32_t>(touches_.size());
        touches_.emplace_back();
    }
    touches_[id].live = true;
    return id;
}

void PhysicsWorld::freeTouch(std::uint32_t id) {
    if (!touches_[id].live) return;
    touches_[id].live = false;
    freeTouches_.push_back(id);
}

PhysicsWorld::BodyRec* PhysicsWorld::bodyOf(const Rigidbody2D* rb) {
    int s = rb->slot_.value;
    return s >= 0 ? &bodies_[static_cast<std::size_t>(s)] : nullptr;
}
const PhysicsWorld::BodyRec* PhysicsWorld::bodyOf(const Rigidbody2D* rb) const {
    int s = rb->slot_.value;
    return s >= 0 ? &bodies_[static_cast<std::size_t>(s)] : nullptr;
}

static void removeFrom(std::vector<std::uint32_t>& list, std::uint32_t value) {
    auto it = std::find(list.begin(), list.end(), value);
    if (it != list.end()) {
        *it = list.back();
        list.pop_back();
    }
}

// ---------------------------------------------------------------------------------------------
// Bodies.

std::uint32_t PhysicsWorld::ensureBody(Rigidbody2D* rb) {
    if (rb->slot_.value >= 0) return static_cast<std::uint32_t>(rb->slot_.value);
    std::uint32_t id = newBody();
    BodyRec& b = bodies_[id];
    b.rb = rb;
    b.object = rb->gameObject();
    b.type = rb->bodyType_;
    b.projectile = rb->projectile_ && rb->bodyType_ != RigidbodyType2D::Static;
    b.simulated = rb->simulated_;
    Transform& t = b.object->transform();
    Vec2 p = t.position().xy();
    float a = t.rotation() * kDeg2Rad;
    b.poseKey = chainKey(&t, nullptr);
    b.scale = t.lossyScale();
    b.lastPos = p;
    b.lastAngle = a;
    if (b.projectile) {
        b.pos = p;
        b.angle = a;
        b.vel = rb->velocity_;
        b.angVel = rb->freezeRotation_ ? 0 : rb->angularVelocity_ * kDeg2Rad;
        b.listIndex = static_cast<std::uint32_t>(projectiles_.size());
        projectiles_.push_back(id);
    } else {
        b2BodyDef def;
        def.type = b.type == RigidbodyType2D::Dynamic     ? b2_dynamicBody
                   : b.type == RigidbodyType2D::Kinematic ? b2_kinematicBody
                                                          : b2_staticBody;
        def.position = tob2(p);
        def.angle = a;
        if (b.type != RigidbodyType2D::Static) {
            def.linearVelocity = tob2(rb->velocity_);
            def.angularVelocity = rb->angularVelocity_ * kDeg2Rad;
        }
        def.linearDamping = rb->drag_;
        def.angularDamping = rb->angularDrag_;
        def.gravityScale = rb->gravityScale_;
        def.fixedRotation = rb->freezeRotation_;
        def.enabled = rb->simulated_;
        def.userData.pointer = id + 1;
        b.body = world_->CreateBody(&def);
        if (b.type != RigidbodyType2D::Static) {
            b.listIndex = static_cast<std::uint32_t>(movers_.size());
            movers_.push_back(id);
        }
    }
    rb->slot_.value = static_cast<int>(id);
    applyMass(id);
    return id;
}

void PhysicsWorld::destroyBody(std::uint32_t id) {
    BodyRec& b = bodies_[id];
    if (!b.live) return;
    auto unlist = [&](std::vector<std::uint32_t>& list) {
        std::uint32_t i = b.listIndex;
        if (i == kNone || i >= list.size() || list[i] != id) return;
        list[i] = list.back();
        bodies_[list[i]].listIndex = i;
        list.pop_back();
    };
    if (b.projectile)
        unlist(projectiles_);
    else if (b.body && b.body->GetType() != b2_staticBody)
        unlist(movers_);
    if (b.body) world_->DestroyBody(b.body);
    if (b.rb) b.rb->slot_.value = -1;
    resetBodyRec(b);
    freeBodies_.push_back(id);
}

void PhysicsWorld::applyMass(std::uint32_t bodyId) {
    BodyRec& b = bodies_[bodyId];
    if (!b.rb) return;
    float mass = b.rb->mass_;
    if (!(mass > 0) || !std::isfinite(mass)) mass = 1e-4f;
    if (b.projectile) {
        float area = 0, inertia = 0;
        for (std::uint32_t cid : b.colliders)
            for (const LocalShape& s : colliders_[cid].shapes) {
                b2MassData md;
                s.shape()->ComputeMass(&md, 1.0f);
                area += md.mass;
                inertia += md.I;
            }
        b.mass = mass;
        bool dynamic = b.type == RigidbodyType2D::Dynamic;
        b.invMass = dynamic ? 1.0f / mass : 0;
        float i = area > 0 ? inertia * (mass / area) : 0;
        b.invInertia = dynamic && i > 0 && !b.rb->freezeRotation_ ? 1.0f / i : 0;
        return;
    }
    if (!b.body || b.body->GetType() != b2_dynamicBody) return;
    b.body->ResetMassData();
    b2MassData md;
    b.body->GetMassData(&md);
    if (md.mass > 0) {
        float scale = mass / md.mass;
        md.I *= scale;
    } else {
        md.center.SetZero();
        md.I = 0;
    }
    md.mass = mass;
    b.body->SetMassData(&md);
}

// ---------------------------------------------------------------------------------------------
// Colliders.

void PhysicsWorld::buildShapes(std::uint32_t colliderId, std::vector<LocalShape>& out) {
    out.clear();
    ColliderRec& cr = colliders_[colliderId];
    const BodyRec& br = bodies_[cr.body];
    auto& pieces = colliderShapeScratch_;
    pieces.clear();
    cr.col->buildShapes(pieces);
    const Transform& ct = cr.col->transform();
    const Affine2 l2w = ct.localToWorld();
    const Transform& bt = br.object->transform();
    const Vec2 bp = bt.position().xy();
    const float ba = bt.rotation() * kDeg2Rad;
    const float cs = std::cos(-ba), sn = std::sin(-ba);
    auto toBody = [&](Vec2 local) {
        Vec3 w = l2w.apply(Vec3(local));
        Vec2 d{w.x - bp.x, w.y - bp.y};
        return b2Vec2(cs * d.x - sn * d.y, sn * d.x + cs * d.y);
    };
    Vec3 s = ct.lossyScale();
    const float radiusScale = std::max(std::fabs(s.x), std::fabs(s.y));
    bool skipped = false;
    for (const ColliderShape& piece : pieces) {
        LocalShape ls;
        if (piece.kind == ColliderShape::Kind::Circle) {
            float r = piece.radius * radiusScale;
            if (!(r > 0) || !std::isfinite(r) || !finite(piece.center)) {
                skipped = true;
                continue;
            }
            ls.circle = true;
            ls.c.m_p = toBody(piece.center);
            ls.c.m_radius = r;
        } else {
            b2Vec2 pts[b2_maxPolygonVertices];
            int n = std::min(piece.count, static_cast<int>(b2_maxPolygonVertices));
            for (int i = 0; i < n; ++i) pts[i] = toBody(piece.points[i]);
            if (!validPolygon(pts, n)) {
                skipped = true;
                continue;
            }
            ls.circle = false;
            ls.p.Set(pts, n);
        }
        out.push_back(ls);
    }
    if (skipped)
        Log::warning(cr.col->gameObject()->path() + ": " + cr.col->classInfo().name +
                     " has a shape with no area (zero size, radius or scale); it takes no part "
                     "in physics");
}

void PhysicsWorld::createFixtures(std::uint32_t colliderId) {
    buildShapes(colliderId, shapeScratch_);
    ColliderRec& cr = colliders_[colliderId];
    BodyRec& br = bodies_[cr.body];
    if (br.projectile) {
        cr.shapes = shapeScratch_;
        return;
    }
    for (const LocalShape& s : shapeScratch_) {
        b2FixtureDef fd;
        fd.shape = s.shape();
        fd.density = 1.0f;
        fd.friction = kFriction;
        fd.restitution = 0;
        fd.isSensor = cr.trigger;
        fd.userData.pointer = colliderId + 1;
        cr.fixtures.push_back(br.body->CreateFixture(&fd));
    }
}

void PhysicsWorld::refreshShapes(std::uint32_t colliderId) {
    Busy busy(*this);
    buildShapes(colliderId, shapeScratch_);
    ColliderRec& cr = colliders_[colliderId];
    BodyRec& br = bodies_[cr.body];
    if (br.projectile) {
        cr.shapes = shapeScratch_;
        applyMass(cr.body);
        return;
    }
    bool sameLayout = cr.fixtures.size() == shapeScratch_.size();
    for (std::size_t i = 0; sameLayout && i < cr.fixtures.size(); ++i)
        sameLayout = (cr.fixtures[i]->GetType() == b2Shape::e_circle) == shapeScratch_[i].circle;
    if (sameLayout) {
        // Reshaping in place keeps the contacts, so a growing circle does not re-enter.
        for (std::size_t i = 0; i < cr.fixtures.size(); ++i) {
            b2Shape* shape = cr.fixtures[i]->GetShape();
            if (shapeScratch_[i].circle)
                *static_cast<b2CircleShape*>(shape) = shapeScratch_[i].c;
            else
                *static_cast<b2PolygonShape*>(shape) = shapeScratch_[i].p;
        }
        // Refreshes the broad-phase bounds of every fixture on the body.
        br.body->SetTransform(br.body->GetPosition(), br.body->GetAngle());
        wakeAround(colliderId);
    } else {
        std::vector<LocalShape> shapes = shapeScratch_;
        for (b2Fixture* f : cr.fixtures) br.body->DestroyFixture(f);
        colliders_[colliderId].fixtures.clear();
        for (const LocalShape& s : shapes) {
            b2FixtureDef fd;
            fd.shape = s.shape();
            fd.density = 1.0f;
            fd.friction = kFriction;
            fd.isSensor = colliders_[colliderId].trigger;
            fd.userData.pointer = colliderId + 1;
            colliders_[colliderId].fixtures.push_back(
                bodies_[colliders_[colliderId].body].body->CreateFixture(&fd));
        }
    }
    applyMass(colliders_[colliderId].body);
}

void PhysicsWorld::updateKinematicList(std::uint32_t colliderId) {
    ColliderRec& c = colliders_[colliderId];
    const BodyRec& b = bodies_[c.body];
    bool want = c.live && b.rb && !b.projectile && b.type == RigidbodyType2D::Kinematic;
    if (want == c.kinematicList) return;
    c.kinematicList = want;
    if (want)
        kinematicColliders_.push_back(colliderId);
    else
        removeFrom(kinematicColliders_, colliderId);
}

void PhysicsWorld::attachCollider(Collider2D* c) {
    GameObject* o = c->gameObject();
    Rigidbody2D* rb = c->GetComponentInParent<Rigidbody2D>();
    std::uint32_t bodyId;
    if (rb) {
        bodyId = ensureBody(rb);
    } else {
        // A collider without a body gets a static body of its own, so that moving its object
        // later moves only this collider's fixtures.
        bodyId = newBody();
        BodyRec& b = bodies_[bodyId];
        b.object = o;
        b.type = RigidbodyType2D::Static;
        Transform& t = o->transform();
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = tob2(t.position().xy());
        def.angle = t.rotation() * kDeg2Rad;
        def.userData.pointer = bodyId + 1;
        b.body = world_->CreateBody(&def);
        b.poseKey = chainKey(&t, nullptr);
        b.scale = t.lossyScale();
        b.lastPos = fromb2(def.position);
        b.lastAngle = def.angle;
    }
    std::uint32_t id = newCollider();
    ColliderRec& cr = colliders_[id];
    cr.col = c;
    cr.body = bodyId;
    cr.trigger = c->isTrigger_;
    cr.layer = o->layer();
    c->slot_.value = static_cast<int>(id);
    BodyRec& b = bodies_[bodyId];
    b.colliders.push_back(id);
    if (b.object != o) {
        cr.onChild = true;
        cr.relKey = chainKey(&c->transform(), &b.object->transform());
        childColliders_.push_back(id);
    }
    createFixtures(id);
    wakeAround(id);
    if (bodies_[bodyId].projectile) {
        ColliderRec& pc = colliders_[id];
        const BodyRec& pb = bodies_[bodyId];
        b2Transform xf(tob2(pb.pos), b2Rot(pb.angle));
        bool first = true;
        for (const LocalShape& s : pc.shapes) {
            b2AABB box;
            s.shape()->ComputeAABB(&box, xf, 0);
            grow(pc.aabb, box, first);
        }
        if (first) pc.aabb.lowerBound = pc.aabb.upperBound = xf.p;
    }
    applyMass(bodyId);
    updateKinematicList(id);
}

void PhysicsWorld::removeCollider(std::uint32_t id) {
    Busy busy(*this);
    std::uint32_t bodyId = colliders_[id].body;
    {
        ColliderRec& cr = colliders_[id];
        BodyRec& br = bodies_[bodyId];
        // Box2D reports the end of each touching contact as the fixtures go.
        for (b2Fixture* f : cr.fixtures) br.body->DestroyFixture(f);
        cr.fixtures.clear();
    }
    endAllTouches(id);
    ColliderRec& cr = colliders_[id];
    if (cr.onChild) removeFrom(childColliders_, id);
    if (cr.kinematicList) removeFrom(kinematicColliders_, id);
    removeFrom(bodies_[bodyId].colliders, id);
    cr.col->slot_.value = -1;
    cr.live = false;
    cr.col = nullptr;
    freeColliders_.push_back(id);
    if (!bodies_[bodyId].rb)
        destroyBody(bodyId);
    else
        applyMass(bodyId);
}

void PhysicsWorld::colliderEnabled(Collider2D* c) {
    if (c->inWorld() || c->gameObject()->isDormant()) return;
    Busy busy(*this);
    attachCollider(c);
}

void PhysicsWorld::colliderDisabled(Collider2D* c) {
    if (!c->inWorld()) return;
    removeCollider(static_cast<std::uint32_t>(c->slot_.value));
}

void PhysicsWorld::colliderChanged(Collider2D* c, bool structural) {
    if (!c->inWorld()) return;
    Busy busy(*this);
    auto id = static_cast<std::uint32_t>(c->slot_.value);
    if (structural) {
        removeCollider(id);
        attachCollider(c);
    } else {
        refreshShapes(id);
    }
}

void PhysicsWorld::colliderDestroyed(Collider2D* c) {
    if (c->inWorld()) colliderDisabled(c);
    if (c->ignoreCount_.value > 0) {
        const std::uint64_t key =
            (static_cast<std::uint64_t>(c->slotIndex()) << 32) | c->slotGeneration();
        for (auto it = ignores_.begin(); it != ignores_.end();) {
            if (it->a == key || it->b == key) {
                // Drop the count on the partner too, if it is still around.
                std::uint64_t other = it->a == key ? it->b : it->a;
                auto idx = static_cast<std::uint32_t>(other >> 32);
                auto gen = static_cast<std::uint32_t>(other & 0xFFFFFFFFu);
                const auto& slots = registry::slots();
                if (idx < slots.size() && slots[idx].generation == gen)
                    if (auto* partner = dynamic_cast<Collider2D*>(slots[idx].object))
                        --partner->ignoreCount_.value;
                it = ignores_.erase(it);
            } else {
                ++it;
            }
        }
        c->ignoreCount_.value = 0;
    }
}

void PhysicsWorld::reattachBelow(Rigidbody2D* rb, GameObject* root) {
    pool::Borrowed cols(spareColliderLists_);
    root->GetComponentsInChildren<Collider2D>(*cols);
    auto bodyId = static_cast<std::uint32_t>(rb->slot_.value);
    for (Collider2D* c : *cols) {
        if (!c->inWorld()) continue;
        auto id = static_cast<std::uint32_t>(c->slot_.value);
        if (colliders_[id].body == bodyId) continue;
        if (c->GetComponentInParent<Rigidbody2D>() != rb) continue;
        removeCollider(id);
        attachCollider(c);
    }
}

void PhysicsWorld::bodyEnabled(Rigidbody2D* rb) {
    if (rb->gameObject()->isDormant()) return;
    Busy busy(*this);
    bool fresh = !rb->inWorld();
    ensureBody(rb);
    // Colliders that came up before the body (or that belonged to a body higher up) move onto it.
    if (fresh) reattachBelow(rb, rb->gameObject());
}

void PhysicsWorld::bodyDisabled(Rigidbody2D* rb) {
    if (!rb->inWorld()) return;
    Busy busy(*this);
    auto bodyId = static_cast<std::uint32_t>(rb->slot_.value);
    rb->velocity_ = velocity(rb);
    rb->angularVelocity_ = angularVelocity(rb);
    pool::Borrowed keep(spareColliderLists_);
    pool::Borrowed cols(spareIdLists_);
    *cols = bodies_[bodyId].colliders;
    for (std::uint32_t cid : *cols) {
        Collider2D* c = colliders_[cid].col;
        removeCollider(cid);
        if (c->isActiveAndEnabled() && !c->gameObject()->pendingDestroy()) keep->push_back(c);
    }
    destroyBody(bodyId);
    // A collider that stays (its body was destroyed on its own) falls back to the next body up,
    // or becomes static.
    for (Collider2D* c : *keep) attachCollider(c);
}

void PhysicsWorld::bodyRebuild(Rigidbody2D* rb) {
    if (!rb->inWorld()) return;
    Busy busy(*this);
    auto bodyId = static_cast<std::uint32_t>(rb->slot_.value);
    // The current velocity carries over into the new kind of body.
    rb->velocity_ = velocity(rb);
    rb->angularVelocity_ = angularVelocity(rb);
    pool::Borrowed keep(spareColliderLists_);
    pool::Borrowed cols(spareIdLists_);
    *cols = bodies_[bodyId].colliders;
    for (std::uint32_t cid : *cols) {
        keep->push_back(colliders_[cid].col);
        removeCollider(cid);
    }
    destroyBody(bodyId);
    ensureBody(rb);
    for (Collider2D* c : *keep)
        if (!c->inWorld()) attachCollider(c);
}

void PhysicsWorld::bodySimulated(Rigidbody2D* rb) {
    BodyRec* b = bodyOf(rb);
    if (!b || b->simulated == rb->simulated_) return;
    Busy busy(*this);
    auto bodyId = static_cast<std::uint32_t>(rb->slot_.value);
    b->simulated = rb->simulated_;
    if (!b->simulated) {
        if (b->body) b->body->SetEnabled(false);
        std::vector<std::uint32_t> cols = bodies_[bodyId].colliders;
        for (std::uint32_t cid : cols) endAllTouches(cid);
    } else {
        // The body comes back where its transform is now.
        if (bodies_[bodyId].body) bodies_[bodyId].body->SetEnabled(true);
        teleport(bodyId);
    }
}

void PhysicsWorld::bodyPropertiesChanged(Rigidbody2D* rb) {
    BodyRec* b = bodyOf(rb);
    if (!b) return;
    if (b->body) {
        b->body->SetGravityScale(rb->gravityScale_);
        b->body->SetLinearDamping(rb->drag_);
        b->body->SetAngularDamping(rb->angularDrag_);
        b->body->SetFixedRotation(rb->freezeRotation_);
    } else if (rb->freezeRotation_) {
        b->angVel = 0;
    }
    applyMass(static_cast<std::uint32_t>(rb->slot_.value));
}

// ---------------------------------------------------------------------------------------------
// Body state.

Vec2 PhysicsWorld::velocity(const Rigidbody2D* rb) const {
    const BodyRec* b = bodyOf(rb);
    if (!b) return rb->velocity_;
    if (b->projectile) return b->vel;
    return fromb2(b->body->GetLinearVelocity());
}

void PhysicsWorld::setVelocity(Rigidbody2D* rb, Vec2 v) {
    if (!finite(v)) {
        Log::error(rb->gameObject()->path() + ": Rigidbody2D velocity must be finite");
        return;
    }
    BodyRec* b = bodyOf(rb);
    if (rb->bodyType_ == RigidbodyType2D::Static) v = {};
    rb->velocity_ = v;
    if (!b) return;
    if (b->projectile)
        b->vel = v;
    else if (b->body->GetType() != b2_staticBody)
        b->body->SetLinearVelocity(tob2(v));
}

float PhysicsWorld::angularVelocity(const Rigidbody2D* rb) const {
    const BodyRec* b = bodyOf(rb);
    if (!b) return rb->angularVelocity_;
    if (b->projectile) return b->angVel * kRad2Deg;
    return b->body->GetAngularVelocity() * kRad2Deg;
}

void PhysicsWorld::setAngularVelocity(Rigidbody2D* rb, float degPerSecond) {
    if (!std::isfinite(degPerSecond)) return;
    if (rb->freezeRotation_ || rb->bodyType_ == RigidbodyType2D::Static) degPerSecond = 0;
    rb->angularVelocity_ = degPerSecond;
    BodyRec* b = bodyOf(rb);
    if (!b) return;
    if (b->projectile)
        b->angVel = degPerSecond * kDeg2Rad;
    else if (b->body->GetType() != b2_staticBody)
        b->body->SetAngularVelocity(degPerSecond * kDeg2Rad);
}

void PhysicsWorld::addForce(Rigidbody2D* rb, Vec2 f, ForceMode2D mode) {
    BodyRec* b = bodyOf(rb);
    if (!b || !b->simulated || b->type != RigidbodyType2D::Dynamic || !finite(f)) return;
    if (b->projectile) {
        if (mode == ForceMode2D::Force)
            b->force += f;
        else
            b->vel += f * b->invMass;
    } else if (mode == ForceMode2D::Force) {
        b->body->ApplyForceToCenter(tob2(f), true);
    } else {
        b->body->ApplyLinearImpulseToCenter(tob2(f), true);
    }
}

void PhysicsWorld::addTorque(Rigidbody2D* rb, float t, ForceMode2D mode) {
    BodyRec* b = bodyOf(rb);
    if (!b || !b->simulated || b->type != RigidbodyType2D::Dynamic || !std::isfinite(t)) return;
    if (b->projectile) {
        if (mode == ForceMode2D::Force)
            b->torque += t;
        else
            b->angVel += t * b->invInertia;
    } else if (mode == ForceMode2D::Force) {
        b->body->ApplyTorque(t, true);
    } else {
        b->body->ApplyAngularImpulse(t, true);
    }
}

Vec2 PhysicsWorld::position(const Rigidbody2D* rb) const {
    const BodyRec* b = bodyOf(rb);
    if (!b) return rb->transform().position().xy();
    if (b->projectile) return b->pos;
    return fromb2(b->body->GetPosition());
}

float PhysicsWorld::rotation(const Rigidbody2D* rb) const {
    const BodyRec* b = bodyOf(rb);
    if (!b) return rb->transform().rotation();
    if (b->projectile) return b->angle * kRad2Deg;
    return b->body->GetAngle() * kRad2Deg;
}

void PhysicsWorld::setPose(Rigidbody2D* rb, const Vec2* p, const float* rotDeg) {
    Transform& t = rb->transform();
    if ((p && !finite(*p)) || (rotDeg && !std::isfinite(*rotDeg))) {
        Log::error(rb->gameObject()->path() + ": Rigidbody2D pose must be finite");
        return;
    }
    // The transform follows at once, so code reading it next sees the new pose.
    if (p) {
        Vec3 cur = t.position();
        t.setPosition({p->x, p->y, cur.z});
    }
    if (rotDeg) t.setRotation(*rotDeg);
    BodyRec* b = bodyOf(rb);
    if (!b) return;
    Vec2 np = p ? *p : position(rb);
    float na = rotDeg ? *rotDeg * kDeg2Rad : rotation(rb) * kDeg2Rad;
    if (b->projectile) {
        b->pos = np;
        b->angle = na;
    } else {
        b->body->SetTransform(tob2(np), na);
        for (std::uint32_t cid : b->colliders) wakeAround(cid);
    }
    b->poseKey = chainKey(&t, nullptr);
    b->lastPos = np;
    b->lastAngle = na;
}

Rigidbody2D* PhysicsWorld::attachedRigidbody(const Collider2D* c) const {
    if (c->inWorld()) return bodies_[colliders_[static_cast<std::size_t>(c->slot_.value)].body].rb;
    return c->GetComponentInParent<Rigidbody2D>();
}

Bounds2D PhysicsWorld::bounds(const Collider2D* c) const {
    if (!c->inWorld()) {
        Vec2 p = c->transform().position().xy();
        return {p, p};
    }
    const ColliderRec& cr = colliders_[static_cast<std::size_t>(c->slot_.value)];
    const BodyRec& br = bodies_[cr.body];
    b2AABB box;
    bool first = true;
    if (br.projectile) {
        b2Transform xf(tob2(br.pos), b2Rot(br.angle));
        for (const LocalShape& s : cr.shapes) {
            b2AABB a;
            s.shape()->ComputeAABB(&a, xf, 0);
            grow(box, a, first);
        }
    } else {
        for (const b2Fixture* f : cr.fixtures) {
            b2AABB a;
            f->GetShape()->ComputeAABB(&a, br.body->GetTransform(), 0);
            grow(box, a, first);
        }
    }
    if (first) {
        Vec2 p = c->transform().position().xy();
        return {p, p};
    }
    return {fromb2(box.lowerBound), fromb2(box.upperBound)};
}

bool PhysicsWorld::overlapPoint(const Collider2D* c, Vec2 p) const {
    if (!c->inWorld()) return false;
    const ColliderRec& cr = colliders_[static_cast<std::size_t>(c->slot_.value)];
    const BodyRec& br = bodies_[cr.body];
    if (br.projectile) {
        b2Transform xf(tob2(br.pos), b2Rot(br.angle));
        for (const LocalShape& s : cr.shapes)
            if (s.shape()->TestPoint(xf, tob2(p))) return true;
        return false;
    }
    for (const b2Fixture* f : cr.fixtures)
        if (f->TestPoint(tob2(p))) return true;
    return false;
}

// ---------------------------------------------------------------------------------------------
// Layers and ignores.

Vec2 PhysicsWorld::gravity() const {
    return fromb2(world_->GetGravity());
}

void PhysicsWorld::setGravity(Vec2 g) {
    if (!finite(g)) return;
    world_->SetGravity(tob2(g));
    for (std::uint32_t id : movers_) bodies_[id].body->SetAwake(true);
}

void PhysicsWorld::resetLayerMatrix() {
    for (auto& m : layerMask_) m = 0xFFFFFFFFu;
}

void PhysicsWorld::ignoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::error("IgnoreLayerCollision: layers " + std::to_string(a) + " and " +
                   std::to_string(b) + " must lie in 0..31");
        return;
    }
    bool collide = !ignore;
    if (layersCollide(a, b) == collide) return;  // asked every frame by some callers
    if (collide) {
        layerMask_[a] |= 1u << b;
        layerMask_[b] |= 1u << a;
    } else {
        layerMask_[a] &= ~(1u << b);
        layerMask_[b] &= ~(1u << a);
    }
    refilterLayer(a, b);
}

void PhysicsWorld::refilterLayer(int a, int b) {
    for (std::uint32_t id = 0; id < colliders_.size(); ++id) {
        const ColliderRec& c = colliders_[id];
        if (c.live && (c.layer == a || c.layer == b)) refilterCollider(id);
    }
}

void PhysicsWorld::refilterCollider(std::uint32_t id) {
    // Existing contacts are tested again at the next step and pairs that were refused before
    // are looked for again.
    for (b2Fixture* f : colliders_[id].fixtures) f->Refilter();
    if (!colliders_[id].fixtures.empty()) pairSearch_ = true;
    wakeAround(id);
}

void PhysicsWorld::wakeAround(std::uint32_t id) {
    // Box2D leaves the contacts of sleeping bodies alone: a collider that appears, moves or
    // changes its filter next to a body at rest would never be noticed by it.
    struct Wake final : b2QueryCallback {
        bool ReportFixture(b2Fixture* f) override {
            if (f->GetBody()->GetType() != b2_staticBody) f->GetBody()->SetAwake(true);
            return true;
        }
    } wake;
    for (b2Fixture* f : colliders_[id].fixtures) {
        b2Body* body = f->GetBody();
        if (!body->IsEnabled()) continue;
        if (body->GetType() != b2_staticBody) body->SetAwake(true);
        b2AABB box;
        f->GetShape()->ComputeAABB(&box, body->GetTransform(), 0);
        world_->QueryAABB(&wake, box);
    }
}

static std::uint64_t refKey(const Collider2D* c) {
    return (static_cast<std::uint64_t>(c->slotIndex()) << 32) | c->slotGeneration();
}

void PhysicsWorld::ignoreCollision(Collider2D* a, Collider2D* b, bool ignore) {
    if (!a || !b) {
        Log::error("IgnoreCollision: a collider is missing");
        return;
    }
    if (a == b) return;
    std::uint64_t ka = refKey(a), kb = refKey(b);
    IgnoreKey key{std::min(ka, kb), std::max(ka, kb)};
    bool changed;
    if (ignore) {
        changed = ignores_.insert(key).second;
        if (changed) ++a->ignoreCount_.value, ++b->ignoreCount_.value;
    } else {
        changed = ignores_.erase(key) > 0;
        if (changed) --a->ignoreCount_.value, --b->ignoreCount_.value;
    }
    if (changed && a->inWorld()) refilterCollider(static_cast<std::uint32_t>(a->slot_.value));
}

bool PhysicsWorld::ignoresCollision(const Collider2D* a, const Collider2D* b) const {
    if (!a || !b || a->ignoreCount_.value == 0 || b->ignoreCount_.value == 0) return false;
    std::uint64_t ka = refKey(a), kb = refKey(b);
    return ignores_.count(IgnoreKey{std::min(ka, kb), std::max(ka, kb)}) > 0;
}

RigidbodyType2D PhysicsWorld::typeOf(const ColliderRec& c) const {
    const BodyRec& b = bodies_[c.body];
    return b.rb ? b.type : RigidbodyType2D::Static;
}

bool PhysicsWorld::pairAllowed(const ColliderRec& a, const ColliderRec& b) const {
    if (a.body == b.body) return false;
    if (!layersCollide(a.layer, b.layer)) return false;
    return !ignoresCollision(a.col, b.col);
}

bool PhysicsWorld::pairKind(const ColliderRec& a, const ColliderRec& b, TouchKind& kind) const {
    RigidbodyType2D ta = typeOf(a), tb = typeOf(b);
    if (a.trigger || b.trigger) {
        if (ta == RigidbodyType2D::Static && tb == RigidbodyType2D::Static) return false;
        kind = TouchKind::Trigger;
        return true;
    }
    if (ta != RigidbodyType2D::Dynamic && tb != RigidbodyType2D::Dynamic) return false;
    kind = TouchKind::Collision;
    return true;
}

Vec2 PhysicsWorld::velocityOf(const ColliderRec& c) const {
    const BodyRec& b = bodies_[c.body];
    if (b.projectile) return b.vel;
    if (b.body && b.body->GetType() != b2_staticBody) return fromb2(b.body->GetLinearVelocity());
    return {};
}

bool PhysicsWorld::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
    return pairAllowed(colliders_[colliderId(fa)], colliders_[colliderId(fb)]);
}

// ---------------------------------------------------------------------------------------------
// Touches.

std::uint32_t PhysicsWorld::findTouch(std::uint32_t a, std::uint32_t b) const {
    const auto& la = colliders_[a].touches;
    const auto& lb = colliders_[b].touches;
    const auto& list = la.size() <= lb.size() ? la : lb;
    for (std::uint32_t tid : list) {
        const Touch& t = touches_[tid];
        if ((t.col[0] == a && t.col[1] == b) || (t.col[0] == b && t.col[1] == a)) return tid;
    }
    return kNone;
}

std::uint32_t PhysicsWorld::addTouch(std::uint32_t a, std::uint32_t b, TouchKind kind,
                                     Source source) {
    // The older collider is side 0, so both sides hear a pair's hooks in creation order.
    if (colliders_[b].col->creationOrder() < colliders_[a].col->creationOrder()) std::swap(a, b);
    std::uint32_t tid = newTouch();
    Touch& t = touches_[tid];
    t.kind = kind;
    t.source = source;
    const std::uint32_t ids[2] = {a, b};
    for (int s = 0; s < 2; ++s) {
        ColliderRec& c = colliders_[ids[s]];
        t.col[s] = ids[s];
        t.serial[s] = c.serial;
        t.comp[s] = c.col;
        GameObject* bodyObject = bodies_[c.body].object;
        t.bodyObject[s] = bodyObject != c.col->gameObject() ? bodyObject : nullptr;
        c.touches.push_back(tid);
    }
    t.bornStep = t.seenStep = stepIndex_;
    t.relVel = velocityOf(colliders_[b]) - velocityOf(colliders_[a]);
    enterQueue_.push_back(tid);
    return tid;
}

void PhysicsWorld::endTouch(std::uint32_t tid) {
    Touch& t = touches_[tid];
    if (!t.live || t.ending) return;
    t.ending = true;
    for (int s = 0; s < 2; ++s) {
        ColliderRec& c = colliders_[t.col[s]];
        if (c.live && c.serial == t.serial[s]) removeFrom(c.touches, tid);
    }
    t.contact = nullptr;
    exitQueue_.push_back(tid);
}

void PhysicsWorld::endAllTouches(std::uint32_t colliderId) {
    auto& list = colliders_[colliderId].touches;
    while (!list.empty()) endTouch(list.back());
}

void PhysicsWorld::endTouchesOfSource(std::uint32_t colliderId, Source source, bool unseenOnly) {
    auto& list = colliders_[colliderId].touches;
    for (std::size_t i = list.size(); i-- > 0;) {
        if (i >= list.size()) continue;
        const Touch& t = touches_[list[i]];
        if (t.source == source && (!unseenOnly || t.seenStep != stepIndex_)) endTouch(list[i]);
    }
}

void PhysicsWorld::BeginContact(b2Contact* contact) {
    std::uint32_t a = colliderId(contact->GetFixtureA());
    std::uint32_t b = colliderId(contact->GetFixtureB());
    std::uint32_t tid = findTouch(a, b);
    if (tid == kNone) {
        bool sensor = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
        tid = addTouch(a, b, sensor ? TouchKind::Trigger : TouchKind::Collision, Source::Box2D);
    }
    Touch& t = touches_[tid];
    ++t.b2count;
    if (!t.contact) t.contact = contact;
}

void PhysicsWorld::EndContact(b2Contact* contact) {
    std::uint32_t a = colliderId(contact->GetFixtureA());
    std::uint32_t b = colliderId(contact->GetFixtureB());
    std::uint32_t tid = findTouch(a, b);
    if (tid == kNone) return;
    Touch& t = touches_[tid];
    if (t.contact == contact) t.contact = nullptr;
    if (--t.b2count > 0) return;
    // Inside the step a composite collider may hand a touch from one box to the next: decide
    // once the step is over.
    if (inStep_ && !dispatching_)
        maybeEnding_.push_back(tid);
    else
        endTouch(tid);
}

// ---------------------------------------------------------------------------------------------
// The step.

void PhysicsWorld::fixedStep(float dt) {
    if (!(dt > 0)) return;
    ++stepIndex_;
    ++stats_.steps;
    inStep_ = true;
    syncIn();
    if (pairSearch_) {
        // Box2D looks for the pairs of refiltered fixtures only after its next solve; look now
        // so that a restored pair touches in this step.
        pairSearch_ = false;
        const_cast<b2ContactManager&>(world_->GetContactManager()).FindNewContacts();
    }
    world_->Step(dt, kVelocityIterations, kPositionIterations);
    for (std::uint32_t tid : maybeEnding_) {
        const Touch& t = touches_[tid];
        if (t.live && !t.ending && t.b2count <= 0) endTouch(tid);
    }
    maybeEnding_.clear();
    writeBack();
    sweepProjectiles(dt);
    overlapKinematic();
    dispatch();
    inStep_ = false;
}

void PhysicsWorld::syncIn() {
    auto& reattach = reattachScratch_;
    reattach.clear();
    for (std::uint32_t id = 0; id < bodies_.size(); ++id) {
        BodyRec& b = bodies_[id];
        if (!b.live) continue;
        for (std::uint32_t cid : b.colliders) {
            ColliderRec& c = colliders_[cid];
            int layer = c.col->gameObject()->layer();
            if (layer != c.layer) {
                c.layer = layer;
                refilterCollider(cid);
            }
        }
        if (!b.simulated) continue;
        if (chainKey(&b.object->transform(), nullptr) == b.poseKey) continue;
        // A static collider moved under a body (a gun put in a hand) becomes part of it.
        if (!b.rb && !b.colliders.empty() &&
            colliders_[b.colliders[0]].col->GetComponentInParent<Rigidbody2D>()) {
            reattach.push_back(colliders_[b.colliders[0]].col);
            continue;
        }
        teleport(id);
    }
    for (std::size_t i = 0; i < childColliders_.size(); ++i) {
        std::uint32_t cid = childColliders_[i];
        ColliderRec& c = colliders_[cid];
        const BodyRec& b = bodies_[c.body];
        std::uint64_t key = chainKey(&c.col->transform(), &b.object->transform());
        if (key == c.relKey) continue;
        c.relKey = key;
        if (c.col->GetComponentInParent<Rigidbody2D>() != b.rb)
            reattach.push_back(c.col);  // moved out from under its body
        else
            refreshShapes(cid);
    }
    for (Collider2D* c : reattach) {
        removeCollider(static_cast<std::uint32_t>(c->slot_.value));
        attachCollider(c);
    }
    reattach.clear();
}

void PhysicsWorld::teleport(std::uint32_t bodyId) {
    BodyRec& b = bodies_[bodyId];
    Transform& t = b.object->transform();
    Vec2 p = t.position().xy();
    float a = t.rotation() * kDeg2Rad;
    b.poseKey = chainKey(&t, nullptr);
    Vec3 s = t.lossyScale();
    bool rescaled = s.x != b.scale.x || s.y != b.scale.y;
    b.scale = s;
    if (b.projectile) {
        b.pos = p;
        b.angle = a;
    } else {
        b.body->SetTransform(tob2(p), a);
        for (std::uint32_t cid : b.colliders) wakeAround(cid);
    }
    b.lastPos = p;
    b.lastAngle = a;
    if (rescaled) {
        std::vector<std::uint32_t> cols = b.colliders;
        for (std::uint32_t cid : cols) refreshShapes(cid);
    }
}

void PhysicsWorld::writeBack() {
    for (std::uint32_t id : movers_) {
        BodyRec& b = bodies_[id];
        if (!b.simulated || !b.body->IsAwake()) continue;
        b.rb->velocity_ = fromb2(b.body->GetLinearVelocity());
        b.rb->angularVelocity_ = b.body->GetAngularVelocity() * kRad2Deg;
        Vec2 p = fromb2(b.body->GetPosition());
        float a = b.body->GetAngle();
        if (p.x == b.lastPos.x && p.y == b.lastPos.y && a == b.lastAngle) continue;
        Transform& t = b.object->transform();
        if (p.x != b.lastPos.x || p.y != b.lastPos.y) t.setPosition({p.x, p.y, t.position().z});
        if (a != b.lastAngle) t.setRotation(a * kRad2Deg);
        b.lastPos = p;
        b.lastAngle = a;
        b.poseKey = chainKey(&t, nullptr);
    }
}

bool PhysicsWorld::castAgainst(const b2Shape* target, const b2Transform& xfT, const LocalShape& s,
                               const b2Transform& xf0, b2Vec2 delta, SweepHit& hit) const {
    const b2Shape* mine = s.shape();
    b2DistanceInput in;
    in.proxyA.Set(target, 0);
    in.proxyB.Set(mine, 0);
    in.transformA = xfT;
    in.transformB = xf0;
    in.useRadii = false;
    b2SimplexCache cache;
    cache.count = 0;
    b2DistanceOutput out;
    b2Distance(&out, &cache, &in);
    const float rA = target->m_radius, rB = mine->m_radius;
    const float gap = out.distance - rA - rB;
    // The shape cast below stops a little inside the target's skin and refuses to start from
    // there; anything this close counts as touching already.
    const float castRadius = std::max(rA, b2_polygonRadius) + std::max(rB, b2_polygonRadius);
    const float sigma = std::max(b2_polygonRadius, castRadius - b2_polygonRadius);
    const float touching = std::max(0.5f * b2_linearSlop, sigma - rA - rB + 0.5f * b2_linearSlop);
    if (gap <= touching) {
        hit.t = 0;
        hit.initial = true;
        hit.separation = gap;
        if (out.distance > b2_epsilon) {
            b2Vec2 n = (1.0f / out.distance) * (out.pointB - out.pointA);
            hit.normal = fromb2(n);
            hit.point = fromb2(out.pointA + rA * n);
        } else {
            hit.normal = {};
            hit.point = fromb2(out.pointA);
        }
        return true;
    }
    if (delta.LengthSquared() <= 0) return false;
    b2ShapeCastInput ci;
    ci.proxyA = in.proxyA;
    ci.proxyB = in.proxyB;
    ci.transformA = xfT;
    ci.transformB = xf0;
    ci.translationB = delta;
    b2ShapeCastOutput co;
    if (!b2ShapeCast(&co, &ci) || co.lambda > 1.0f || co.lambda < 0) return false;
    hit.t = co.lambda;
    hit.initial = false;
    hit.separation = 0;
    hit.point = fromb2(co.point);
    Vec2 n = fromb2(co.normal);
    if (n.sqrMagnitude() < 0.25f) n = Vec2{-delta.x, -delta.y}.normalized();
    hit.normal = n;
    return true;
}

void PhysicsWorld::castShape(const LocalShape& s, const b2Transform& xf0, b2Vec2 delta,
                             std::uint32_t self, std::uint32_t skipBody,
                             std::vector<SweepHit>& hits, bool solidOnly, std::uint32_t mask) {
    b2AABB box, end;
    s.shape()->ComputeAABB(&box, xf0, 0);
    b2Transform xf1(xf0.p + delta, xf0.q);
    s.shape()->ComputeAABB(&end, xf1, 0);
    box.Combine(end);
    struct Query final : b2QueryCallback {
        PhysicsWorld* w;
        const LocalShape* s;
        const b2Transform* xf0;
        b2Vec2 delta;
        std::uint32_t self, skipBody, mask;
        bool solidOnly;
        std::vector<SweepHit>* hits;
        bool ReportFixture(b2Fixture* f) override {
            std::uint32_t o = w->colliderId(f);
            const ColliderRec& oc = w->colliders_[o];
            if (oc.body == skipBody) return true;
            TouchKind kind = TouchKind::Collision;
            bool stoppable = true;
            if (self != kNone) {
                const ColliderRec& sc = w->colliders_[self];
                if (!w->pairKind(sc, oc, kind) || !w->pairAllowed(sc, oc)) return true;
                // Only a dynamic mover is stopped; a kinematic one goes where it is sent.
                stoppable = w->bodies_[sc.body].type == RigidbodyType2D::Dynamic;
            } else if (oc.trigger || !((mask >> (oc.layer & 31)) & 1u)) {
                return true;
            }
            SweepHit h;
            if (!w->castAgainst(f->GetShape(), f->GetBody()->GetTransform(), *s, *xf0, delta, h))
                return true;
            h.other = o;
            h.self = self;
            h.kind = kind;
            // A touch from the start only stops a mover that is heading into the surface.
            h.blocks = kind == TouchKind::Collision && stoppable &&
                       (!h.initial || (h.normal.sqrMagnitude() > 0 &&
                                       h.normal.x * delta.x + h.normal.y * delta.y < 0));
            if (solidOnly) h.blocks = h.blocks || h.initial;
            hits->push_back(h);
            return true;
        }
    } q;
    q.w = this;
    q.s = &s;
    q.xf0 = &xf0;
    q.delta = delta;
    q.self = self;
    q.skipBody = skipBody;
    q.mask = mask;
    q.solidOnly = solidOnly;
    q.hits = &hits;
    world_->QueryAABB(&q, box);
}

void PhysicsWorld::sweepProjectiles(float dt) {
    for (std::size_t i = 0; i < projectiles_.size(); ++i) sweepOne(projectiles_[i], dt);
    sweepProjectilePairs();
    for (std::uint32_t bid : projectiles_)
        for (std::uint32_t cid : bodies_[bid].colliders)
            endTouchesOfSource(cid, Source::Sweep, true);
}

void PhysicsWorld::sweepOne(std::uint32_t bodyId, float dt) {
    BodyRec& b = bodies_[bodyId];
    if (!b.simulated) return;
    Rigidbody2D* rb = b.rb;
    if (b.type == RigidbodyType2D::Dynamic) {
        Vec2 g = fromb2(world_->GetGravity());
        b.vel += (g * rb->gravityScale_ + b.force * b.invMass) * dt;
        b.angVel += b.torque * b.invInertia * dt;
        b.vel *= 1.0f / (1.0f + dt * rb->drag_);
        b.angVel *= 1.0f / (1.0f + dt * rb->angularDrag_);
    }
    b.force = {};
    b.torque = 0;
    if (rb->freezeRotation_) b.angVel = 0;
    const b2Vec2 delta = tob2(b.vel * dt);
    const b2Transform xf0(tob2(b.pos), b2Rot(b.angle));
    b.startPos = b.pos;

    auto& hits = hitScratch_;
    hits.clear();
    for (std::uint32_t cid : b.colliders)
        for (const LocalShape& s : colliders_[cid].shapes)
            castShape(s, xf0, delta, cid, bodyId, hits, false, 0);
    std::sort(hits.begin(), hits.end(), [&](const SweepHit& x, const SweepHit& y) {
        if (x.t != y.t) return x.t < y.t;
        return colliders_[x.other].col->creationOrder() < colliders_[y.other].col->creationOrder();
    });
    float tBlock = 1.0f;
    int block = -1;
    for (std::size_t i = 0; i < hits.size(); ++i)
        if (hits[i].blocks) {
            tBlock = hits[i].t;
            block = static_cast<int>(i);
            break;
        }
    for (std::size_t i = 0; i < hits.size(); ++i) {
        if (hits[i].t > tBlock) break;
        // The earliest hit of a pair wins (a composite collider reports one per box).
        bool seen = false;
        for (std::size_t j = 0; j < i && !seen; ++j)
            seen = hits[j].self == hits[i].self && hits[j].other == hits[i].other;
        if (!seen) touchSwept(hits[i]);
    }

    BodyRec& bb = bodies_[bodyId];
    if (block >= 0) {
        const SweepHit& h = hits[static_cast<std::size_t>(block)];
        bb.pos += fromb2(delta) * tBlock;
        // A perfectly inelastic hit along the normal: the mover keeps its sliding velocity and
        // hands the momentum it loses to a dynamic body it hit.
        const ColliderRec& oc = colliders_[h.other];
        const BodyRec& ob = bodies_[oc.body];
        Vec2 n = h.normal;
        if (n.sqrMagnitude() > 0) {
            Vec2 vo = velocityOf(oc);
            float vpn = math::dot(bb.vel, n), von = math::dot(vo, n);
            if (vpn < von) {
                bool otherDynamic = ob.body && ob.body->GetType() == b2_dynamicBody;
                float common = von;
                if (otherDynamic && bb.type == RigidbodyType2D::Dynamic) {
                    float mo = ob.body->GetMass();
                    common = (bb.mass * vpn + mo * von) / (bb.mass + mo);
                    ob.body->ApplyLinearImpulse(tob2(n * (mo * (common - von))), tob2(h.point),
                                                true);
                }
                bb.vel += n * (common - vpn);
            }
        }
    } else {
        bb.pos += fromb2(delta);
    }
    bb.angle += bb.angVel * dt;

    const b2Transform xf(tob2(bb.pos), b2Rot(bb.angle));
    for (std::uint32_t cid : bb.colliders) {
        ColliderRec& c = colliders_[cid];
        bool first = true;
        for (const LocalShape& s : c.shapes) {
            b2AABB a;
            s.shape()->ComputeAABB(&a, xf, 0);
            grow(c.aabb, a, first);
        }
        if (first) c.aabb.lowerBound = c.aabb.upperBound = xf.p;
    }
    rb->velocity_ = bb.vel;
    rb->angularVelocity_ = bb.angVel * kRad2Deg;
    if (bb.pos.x != bb.lastPos.x || bb.pos.y != bb.lastPos.y || bb.angle != bb.lastAngle) {
        Transform& t = bb.object->transform();
        if (bb.pos.x != bb.lastPos.x || bb.pos.y != bb.lastPos.y)
            t.setPosition({bb.pos.x, bb.pos.y, t.position().z});
        if (bb.angle != bb.lastAngle) t.setRotation(bb.angle * kRad2Deg);
        bb.lastPos = bb.pos;
        bb.lastAngle = bb.angle;
        bb.poseKey = chainKey(&t, nullptr);
    }
}

void PhysicsWorld::sweepProjectilePairs() {
    // Projectiles are not in Box2D's tree, so pairs of them are found here. Bullet layers
    // usually ignore each other; then there is nothing to do.
    std::uint32_t present = 0;
    for (std::uint32_t bid : projectiles_)
        for (std::uint32_t cid : bodies_[bid].colliders)
            present |= 1u << (colliders_[cid].layer & 31);
    bool any = false;
    for (int l = 0; l < 32 && !any; ++l) any = ((present >> l) & 1u) && (layerMask_[l] & present);
    if (!any) return;

    // Sweep and prune along x over the boxes each projectile covered during the step.
    auto& boxes = sweptScratch_;
    boxes.clear();
    for (std::uint32_t bid : projectiles_) {
        const BodyRec& b = bodies_[bid];
        if (!b.simulated || b.colliders.empty()) continue;
        Vec2 back = b.startPos - b.pos;
        SweptBox s{1e30f, -1e30f, 1e30f, -1e30f, bid};
        for (std::uint32_t cid : b.colliders) {
            const b2AABB& a = colliders_[cid].aabb;
            s.x0 = std::min({s.x0, a.lowerBound.x, a.lowerBound.x + back.x});
            s.x1 = std::max({s.x1, a.upperBound.x, a.upperBound.x + back.x});
            s.y0 = std::min({s.y0, a.lowerBound.y, a.lowerBound.y + back.y});
            s.y1 = std::max({s.y1, a.upperBound.y, a.upperBound.y + back.y});
        }
        boxes.push_back(s);
    }
    std::sort(boxes.begin(), boxes.end(),
              [](const SweptBox& a, const SweptBox& b) { return a.x0 < b.x0; });
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        for (std::size_t j = i + 1; j < boxes.size() && boxes[j].x0 <= boxes[i].x1; ++j) {
            if (boxes[j].y0 > boxes[i].y1 || boxes[j].y1 < boxes[i].y0) continue;
            const BodyRec& a = bodies_[boxes[i].body];
            const BodyRec& b = bodies_[boxes[j].body];
            // In b's frame a moves by the difference of the two moves.
            const b2Vec2 da = tob2(a.pos - a.startPos), db = tob2(b.pos - b.startPos);
            const b2Transform xa(tob2(a.startPos), b2Rot(a.angle));
            const b2Transform xb(tob2(b.startPos), b2Rot(b.angle));
            auto touchPair = [&](std::uint32_t ca, std::uint32_t cb) {
                const ColliderRec& ra = colliders_[ca];
                const ColliderRec& rb = colliders_[cb];
                TouchKind kind;
                if (!pairKind(ra, rb, kind) || !pairAllowed(ra, rb)) return;
                for (const LocalShape& sa : ra.shapes)
                    for (const LocalShape& sb : rb.shapes) {
                        SweepHit h;
                        if (!castAgainst(sb.shape(), xb, sa, xa, da - db, h)) continue;
                        h.self = ca;
                        h.other = cb;
                        h.kind = kind;
                        h.blocks = false;  // two projectiles pass through each other
                        h.point += fromb2(db) * h.t;
                        touchSwept(h);
                        return;
                    }
            };
            for (std::uint32_t ca : a.colliders)
                for (std::uint32_t cb : b.colliders) touchPair(ca, cb);
        }
    }
}

void PhysicsWorld::touchSwept(const SweepHit& hit) {
    std::uint32_t tid = findTouch(hit.self, hit.other);
    if (tid == kNone) tid = addTouch(hit.self, hit.other, hit.kind, Source::Sweep);
    Touch& t = touches_[tid];
    t.seenStep = stepIndex_;
    t.pointCount = 1;
    Vec2 n = t.col[0] == hit.self ? hit.normal : flip(hit.normal);
    t.points[0] = {hit.point, n, hit.separation};
}

void PhysicsWorld::overlapKinematic() {
    struct Query final : b2QueryCallback {
        PhysicsWorld* w;
        std::uint32_t self;
        b2Fixture* fixture;
        bool ReportFixture(b2Fixture* f) override {
            std::uint32_t o = w->colliderId(f);
            const ColliderRec& sc = w->colliders_[self];
            const ColliderRec& oc = w->colliders_[o];
            if (oc.body == sc.body) return true;
            // Pairs with a dynamic body are Box2D's own.
            if (f->GetBody()->GetType() == b2_dynamicBody) return true;
            if (oc.kinematicList && o < self) return true;  // the other side's pass has it
            if (!sc.trigger && !oc.trigger) return true;
            if (!w->pairAllowed(sc, oc)) return true;
            if (!b2TestOverlap(fixture->GetShape(), 0, f->GetShape(), 0,
                               fixture->GetBody()->GetTransform(), f->GetBody()->GetTransform()))
                return true;
            std::uint32_t tid = w->findTouch(self, o);
            if (tid == kNone) tid = w->addTouch(self, o, TouchKind::Trigger, Source::Overlap);
            w->touches_[tid].seenStep = w->stepIndex_;
            return true;
        }
    } q;
    q.w = this;
    for (std::size_t i = 0; i < kinematicColliders_.size(); ++i) {
        std::uint32_t cid = kinematicColliders_[i];
        if (!bodies_[colliders_[cid].body].simulated) continue;
        q.self = cid;
        for (b2Fixture* f : colliders_[cid].fixtures) {
            q.fixture = f;
            world_->QueryAABB(&q, f->GetAABB(0));
        }
    }
    for (std::size_t i = 0; i < kinematicColliders_.size(); ++i)
        endTouchesOfSource(kinematicColliders_[i], Source::Overlap, true);
}

// ---------------------------------------------------------------------------------------------
// Hooks.

void PhysicsWorld::dispatch() {
    dispatching_ = true;
    for (std::size_t i = 0; i < enterQueue_.size(); ++i) {
        std::uint32_t tid = enterQueue_[i];
        Touch& t = touches_[tid];
        if (!t.live || t.ending) continue;
        t.enterSent = true;
        ++stats_.enters;
        deliver(Phase::Enter, tid);
    }
    enterQueue_.clear();
    for (std::uint32_t tid = 0; tid < touches_.size(); ++tid) {
        const Touch& t = touches_[tid];
        if (!t.live || t.ending || !t.enterSent || t.bornStep == stepIndex_) continue;
        ++stats_.stays;
        deliver(Phase::Stay, tid);
    }
    for (std::size_t i = 0; i < exitQueue_.size(); ++i) {
        std::uint32_t tid = exitQueue_[i];
        if (touches_[tid].enterSent) {
            ++stats_.exits;
            deliver(Phase::Exit, tid);
        }
        freeTouch(tid);
    }
    exitQueue_.clear();
    dispatching_ = false;
}

void PhysicsWorld::flushExits() {
    if (flushing_) return;  // the loop below picks up what nested calls add
    flushing_ = true;
    for (std::size_t i = 0; i < exitQueue_.size(); ++i) {
        std::uint32_t tid = exitQueue_[i];
        if (touches_[tid].enterSent) {
            ++stats_.exits;
            deliver(Phase::Exit, tid);
        }
        freeTouch(tid);
    }
    exitQueue_.clear();
    flushing_ = false;
}

bool PhysicsWorld::shouldReceive(Phase phase, Collider2D* self) const {
    if (phase != Phase::Exit) return true;
    GameObject* o = self->gameObject();
    // Objects on their way out hear nothing more; while a scene unloads only objects that
    // survive it (the player) hear about the colliders that go.
    if (o->pendingDestroy()) return false;
    if (unloading_ && !rootPersistent(o)) return false;
    return true;
}

void PhysicsWorld::deliver(Phase phase, std::uint32_t tid) {
    const Touch t = touches_[tid];  // a copy: hooks may end it
    for (int side = 0; side < 2; ++side) {
        if (side == 1 && phase == Phase::Stay && touches_[tid].ending) break;
        Collider2D* self = t.comp[side];
        Collider2D* other = t.comp[1 - side];
        if (!shouldReceive(phase, self)) continue;
        if (t.kind == TouchKind::Trigger) {
            auto fn = [&](Component* c) {
                switch (phase) {
                    case Phase::Enter:
                        c->OnTriggerEnter2D(other);
                        break;
                    case Phase::Stay:
                        c->OnTriggerStay2D(other);
                        break;
                    case Phase::Exit:
                        c->OnTriggerExit2D(other);
                        break;
                }
            };
            forEachComponent(self->gameObject(), fn);
            if (t.bodyObject[side]) forEachComponent(t.bodyObject[side], fn);
        } else {
            Collision2D c;
            fillCollision(t, side, phase, c);
            auto fn = [&](Component* comp) {
                switch (phase) {
                    case Phase::Enter:
                        comp->OnCollisionEnter2D(c);
                        break;
                    case Phase::Stay:
                        comp->OnCollisionStay2D(c);
                        break;
                    case Phase::Exit:
                        comp->OnCollisionExit2D(c);
                        break;
                }
            };
            forEachComponent(self->gameObject(), fn);
            if (t.bodyObject[side]) forEachComponent(t.bodyObject[side], fn);
        }
    }
}

void PhysicsWorld::fillCollision(const Touch& t, int side, Phase phase, Collision2D& out) {
    Collider2D* self = t.comp[side];
    Collider2D* other = t.comp[1 - side];
    out.collider = other;
    out.otherCollider = self;
    out.rigidbody = attachedRigidbody(other);
    out.otherRigidbody = attachedRigidbody(self);
    out.gameObject = other->gameObject();
    if (phase == Phase::Enter) {
        out.relativeVelocity = side == 0 ? t.relVel : -t.relVel;
    } else {
        auto vel = [&](int s) {
            const ColliderRec& c = colliders_[t.col[s]];
            if (c.live && c.serial == t.serial[s]) return velocityOf(c);
            Rigidbody2D* rb = t.comp[s]->GetComponentInParent<Rigidbody2D>();
            return rb ? velocity(rb) : Vec2{};
        };
        out.relativeVelocity = vel(1 - side) - vel(side);
    }
    out.contactCount = 0;
    if (phase == Phase::Exit) return;
    if (t.source != Source::Box2D) {
        out.contactCount = t.pointCount;
        for (int i = 0; i < t.pointCount; ++i) {
            out.contacts[i] = t.points[i];
            if (side == 1) out.contacts[i].normal = flip(out.contacts[i].normal);
        }
        return;
    }
    // The touch keeps one of its Box2D contacts; find another if that one has gone.
    b2Contact* contact = t.contact;
    std::uint32_t tid = kNone;
    if (!contact || !contact->IsTouching()) {
        contact = nullptr;
        const ColliderRec& a = colliders_[t.col[0]];
        const ColliderRec& b = colliders_[t.col[1]];
        const BodyRec& ba = bodies_[a.body];
        const BodyRec& bb = bodies_[b.body];
        const BodyRec& from = (ba.rb || !bb.rb) ? ba : bb;
        for (b2ContactEdge* e = from.body ? from.body->GetContactList() : nullptr; e && !contact;
             e = e->next) {
            b2Contact* c = e->contact;
            if (!c->IsTouching()) continue;
            std::uint32_t x = colliderId(c->GetFixtureA()), y = colliderId(c->GetFixtureB());
            if ((x == t.col[0] && y == t.col[1]) || (x == t.col[1] && y == t.col[0])) contact = c;
        }
        tid = findTouch(t.col[0], t.col[1]);
        if (tid != kNone) touches_[tid].contact = contact;
    }
    if (!contact) return;
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    const bool selfIsA = colliderId(contact->GetFixtureA()) == t.col[side];
    // Box2D's normal points from A to B; the receiver wants it pointing at itself.
    Vec2 n = fromb2(wm.normal);
    if (selfIsA) n = flip(n);
    int count = contact->GetManifold()->pointCount;
    out.contactCount = count;
    for (int i = 0; i < count && i < 2; ++i)
        out.contacts[i] = {fromb2(wm.points[i]), n, wm.separations[i]};
}

// ---------------------------------------------------------------------------------------------
// Queries.

int PhysicsWorld::overlap(QueryShape kind, Vec2 center, Vec2 size, float angleDeg,
                          std::uint32_t mask, std::vector<Collider2D*>& out) {
    out.clear();
    if (!finite(center) || !finite(size) || !std::isfinite(angleDeg)) return 0;
    LocalShape q;
    b2Transform xf(tob2(center), b2Rot(angleDeg * kDeg2Rad));
    if (kind == QueryShape::Circle) {
        if (size.x < 0) return 0;
        q.circle = true;
        q.c.m_p.SetZero();
        q.c.m_radius = size.x;
    } else if (kind == QueryShape::Box) {
        if (!(size.x > 0) || !(size.y > 0)) return 0;
        q.circle = false;
        q.p.SetAsBox(size.x * 0.5f, size.y * 0.5f);
    }
    const std::uint32_t stamp = ++queryStamp_;
    b2AABB box;
    if (kind == QueryShape::Point) {
        box.lowerBound = xf.p - b2Vec2(b2_epsilon, b2_epsilon);
        box.upperBound = xf.p + b2Vec2(b2_epsilon, b2_epsilon);
    } else {
        q.shape()->ComputeAABB(&box, xf, 0);
    }
    struct Query final : b2QueryCallback {
        PhysicsWorld* w;
        const b2Shape* shape;
        b2Transform xf;
        std::uint32_t mask, stamp;
        std::vector<Collider2D*>* out;
        bool ReportFixture(b2Fixture* f) override {
            ColliderRec& c = w->colliders_[w->colliderId(f)];
            if (c.queryStamp == stamp) return true;
            if (!((mask >> (c.col->gameObject()->layer() & 31)) & 1u)) return true;
            bool hit =
                shape ? b2TestOverlap(shape, 0, f->GetShape(), 0, xf, f->GetBody()->GetTransform())
                      : f->TestPoint(xf.p);
            if (!hit) return true;
            c.queryStamp = stamp;
            out->push_back(c.col);
            return true;
        }
    } cb;
    cb.w = this;
    cb.shape = kind == QueryShape::Point ? nullptr : q.shape();
    cb.xf = xf;
    cb.mask = mask;
    cb.stamp = stamp;
    cb.out = &out;
    world_->QueryAABB(&cb, box);
    for (std::uint32_t bid : projectiles_) {
        const BodyRec& b = bodies_[bid];
        if (!b.simulated) continue;
        b2Transform pxf(tob2(b.pos), b2Rot(b.angle));
        for (std::uint32_t cid : b.colliders) {
            ColliderRec& c = colliders_[cid];
            if (!((mask >> (c.col->gameObject()->layer() & 31)) & 1u)) continue;
            if (!b2TestOverlap(c.aabb, box)) continue;
            for (const LocalShape& s : c.shapes) {
                bool hit = cb.shape ? b2TestOverlap(cb.shape, 0, s.shape(), 0, xf, pxf)
                                    : s.shape()->TestPoint(pxf, xf.p);
                if (hit) {
                    out.push_back(c.col);
                    break;
                }
            }
        }
    }
    std::sort(out.begin(), out.end(), [](const Collider2D* a, const Collider2D* b) {
        return a->creationOrder() < b->creationOrder();
    });
    return static_cast<int>(out.size());
}

int PhysicsWorld::raycast(Vec2 origin, Vec2 dir, float distance, std::uint32_t mask, bool all,
                          bool solidOnly, std::vector<RaycastHit2D>& out) {
    out.clear();
    Vec2 d = dir.normalized();
    if (!finite(origin) || d.sqrMagnitude() == 0 || std::isnan(distance) || distance < 0) return 0;
    const float len = std::min(distance, kMaxRayLength);
    auto wanted = [&](const ColliderRec& c) {
        if (solidOnly && c.trigger) return false;
        return ((mask >> (c.col->gameObject()->layer() & 31)) & 1u) != 0;
    };

    // Colliders the ray starts in come first, at the origin.
    auto& inside = colliderScratch_;
    overlap(QueryShape::Point, origin, {}, 0, mask, inside);
    const std::uint32_t stamp = ++queryStamp_;
    for (Collider2D* c : inside) {
        ColliderRec& rec = colliders_[static_cast<std::size_t>(c->slot_.value)];
        if (!wanted(rec)) continue;
        rec.queryStamp = stamp;
        RaycastHit2D h;
        h.collider = c;
        h.point = origin;
        h.normal = -d;
        out.push_back(h);
        if (!all) return 1;  // `inside` is in creation order
    }
    if (len <= 0) return static_cast<int>(out.size());

    auto& hits = rayScratch_;
    hits.clear();
    const b2Vec2 p1 = tob2(origin), p2 = tob2(origin + d * len);
    struct Cast final : b2RayCastCallback {
        PhysicsWorld* w;
        std::uint32_t stamp, mask;
        bool all, solidOnly;
        std::vector<RaycastHit2D>* hits;
        RaycastHit2D best;
        bool consider(const ColliderRec& c, const RaycastHit2D& h) {
            if (all) {
                hits->push_back(h);
                return true;
            }
            if (!best.collider || h.fraction < best.fraction ||
                (h.fraction == best.fraction &&
                 c.col->creationOrder() < best.collider->creationOrder()))
                best = h;
            return true;
        }
        float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal,
                            float fraction) override {
            const ColliderRec& c = w->colliders_[w->colliderId(f)];
            if (c.queryStamp == stamp || (solidOnly && c.trigger) ||
                !((mask >> (c.col->gameObject()->layer() & 31)) & 1u))
                return -1;
            RaycastHit2D h;
            h.collider = c.col;
            h.point = fromb2(point);
            h.normal = fromb2(normal);
            h.fraction = fraction;
            consider(c, h);
            return all ? 1 : fraction;
        }
    } cast;
    cast.w = this;
    cast.stamp = stamp;
    cast.mask = mask;
    cast.all = all;
    cast.solidOnly = solidOnly;
    cast.hits = &hits;
    world_->RayCast(&cast, p1, p2);
    // Projectile colliders are not in Box2D's tree.
    b2RayCastInput in;
    in.p1 = p1;
    in.p2 = p2;
    in.maxFraction = 1;
    for (std::uint32_t bid : projectiles_) {
        const BodyRec& b = bodies_[bid];
        if (!b.simulated) continue;
        b2Transform pxf(tob2(b.pos), b2Rot(b.angle));
        for (std::uint32_t cid : b.colliders) {
            const ColliderRec& c = colliders_[cid];
            if (c.queryStamp == stamp || !wanted(c)) continue;
            for (const LocalShape& s : c.shapes) {
                b2RayCastOutput ro;
                if (!s.shape()->RayCast(&ro, in, pxf, 0)) continue;
                RaycastHit2D h;
                h.collider = c.col;
                h.point = fromb2(p1 + ro.fraction * (p2 - p1));
                h.normal = fromb2(ro.normal);
                h.fraction = ro.fraction;
                cast.consider(c, h);
            }
        }
    }
    auto finish = [&](RaycastHit2D& h) {
        h.distance = h.fraction * len;
        if (std::isfinite(distance) && distance > 0) h.fraction = h.distance / distance;
    };
    if (!all) {
        if (!cast.best.collider) return 0;
        finish(cast.best);
        out.push_back(cast.best);
        return 1;
    }
    std::sort(hits.begin(), hits.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) {
        if (a.fraction != b.fraction) return a.fraction < b.fraction;
        return a.collider->creationOrder() < b.collider->creationOrder();
    });
    for (RaycastHit2D& h : hits) {
        ColliderRec& c = colliders_[static_cast<std::size_t>(h.collider->slot_.value)];
        if (c.queryStamp == stamp) continue;  // a composite collider's later boxes
        c.queryStamp = stamp;
        finish(h);
        out.push_back(h);
    }
    return static_cast<int>(out.size());
}

RaycastHit2D PhysicsWorld::particleContact(GameObject* system, Vec2 from, Vec2 to, float radius,
                                           std::uint32_t mask) {
    RaycastHit2D result;
    if (!system) {
        Log::error("particleContact: the particle system's object is missing");
        return result;
    }
    if (!finite(from) || !finite(to) || !std::isfinite(radius)) return result;
    Vec2 move = to - from;
    const float len = move.magnitude();
    if (radius > 0) {
        LocalShape q;
        q.circle = true;
        q.c.m_p.SetZero();
        q.c.m_radius = radius;
        auto& hits = hitScratch_;
        hits.clear();
        castShape(q, b2Transform(tob2(from), b2Rot(0)), tob2(move), kNone, kNone, hits, true, mask);
        const SweepHit* best = nullptr;
        for (const SweepHit& h : hits)
            if (!best || h.t < best->t ||
                (h.t == best->t && colliders_[h.other].col->creationOrder() <
                                       colliders_[best->other].col->creationOrder()))
                best = &h;
        if (!best) return result;
        result.collider = colliders_[best->other].col;
        result.point = best->point;
        result.normal = best->normal.sqrMagnitude() > 0 ? best->normal : -move.normalized();
        result.fraction = best->t;
        result.distance = best->t * len;
    } else {
        auto& one = particleScratch_;
        if (raycast(from, move, len, mask, false, true, one) == 0) return result;
        result = one[0];
    }
    GameObject* touched = result.collider->gameObject();
    Ref<GameObject> keep(touched);
    forEachComponent(system, [&](Component* c) { c->OnParticleCollision(touched); });
    if (keep) forEachComponent(touched, [&](Component* c) { c->OnParticleCollision(system); });
    return result;
}

PhysicsStats PhysicsWorld::stats() const {
    PhysicsStats s = stats_;
    for (const BodyRec& b : bodies_)
        if (b.live) b.projectile ? ++s.projectiles : ++s.bodies;
    for (const ColliderRec& c : colliders_)
        if (c.live) ++s.colliders;
    for (const Touch& t : touches_)
        if (t.live && !t.ending) ++s.touchingPairs;
    return s;
}

}  // namespace md
