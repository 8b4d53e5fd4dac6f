// The physics world's records: bodies and colliders as Box2D bodies and fixtures (or as
// projectiles of its own), their state, and the step that syncs transforms in and out.
#include "engine/physics/PhysicsWorldInternal.h"

#include <string>

#include "engine/core/Log.h"

namespace md {

using namespace physics_detail;

namespace {

// Solver effort: enough for piles of enemies without visible overlap.
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// Fixtures built here share this value, and Box2D's default mix, sqrt(0.4 * 0.4), gives 0.4 again
// for a pair of them.
constexpr float kFriction = 0.4f;

// b2PolygonShape::Set quietly turns a degenerate outline into a unit box; refuse those first.
bool validPolygon(b2Vec2* pts, int& n) {
    // Kept points are packed to the front of pts. m never runs ahead of i, so no point is
    // overwritten before it has been read.
    int m = 0;
    // Box2D's Set welds points at this same distance, so the count tested below is the count it
    // will work with.
    const float weld = 0.5f * b2_linearSlop;
    for (int i = 0; i < n; ++i) {
        if (!std::isfinite(pts[i].x) || !std::isfinite(pts[i].y)) return false;
        bool unique = true;
        for (int j = 0; j < m; ++j)
            if (b2DistanceSquared(pts[i], pts[j]) < weld * weld) unique = false;
        if (unique) pts[m++] = pts[i];
    }
    // The caller passes n on to Set, so it has to be the count after welding.
    n = m;
    if (n < 3) return false;
    // The loop sums cross products into twice the signed area: (0,0), (1,0), (0,1) add up to 1, an
    // area of 0.5. The sign depends on the winding, which a mirrored scale reverses, so the test
    // takes the absolute value. Points on one line sum to about zero and are refused.
    float area = 0;
    for (int i = 0; i < n; ++i) area += b2Cross(pts[i], pts[(i + 1) % n]);
    return std::fabs(area) * 0.5f > b2_linearSlop * b2_linearSlop;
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
// The comma expression calls get() for its side effect during static initialisation, so the world
// is registered with the engine even if no other code asks for it first.
[[maybe_unused]] const bool kRegistered = (PhysicsWorld::get(), true);
}

PhysicsWorld::PhysicsWorld() {
    reset();
}

// Only the outermost guard flushes. colliderChanged holds one while removeCollider opens another,
// so the count drops from 2 to 1 there and exits wait until the collider is attached again. During
// a step or a dispatch the guard leaves them queued.
PhysicsWorld::Busy::~Busy() {
    if (--w.busy_ == 0 && !w.inStep_ && !w.dispatching_) w.flushExits();
}

// Slots stored in components are not touched here. A component that still held one would index
// into emptied tables, which is why objects must be gone first.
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
    // Gravity starts at zero, so a value given to setGravity before a reset does not carry over.
    world_ = std::make_unique<b2World>(b2Vec2(0, 0));
    // Filter and listener belong to the b2World object, so each new world needs them set again
    // before any fixture is created.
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
    // Moving the vector out saves its buffer: assigning BodyRec{} over the record would otherwise
    // replace it with an empty vector. All other fields return to their defaults.
    std::vector<std::uint32_t> colliders = std::move(b.colliders);
    colliders.clear();
    b = BodyRec{};
    b.colliders = std::move(colliders);
}

// Reuses the slot freed last, or grows the table. Growing can move the records, so callers take
// their BodyRec reference after this call and do not keep older ones across it.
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
        // The record is cleared field by field, not by assignment. Fields left out here, such as
        // trigger and layer, are filled in by attachCollider; a new field needs one or the other,
        // or it keeps the previous collider's value.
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
    // Ids are reused, so the serial tells this collider from an earlier one that had the same id.
    // reset() leaves the counter running.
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
    // A second call for the same id does nothing. Without this check the id would be listed twice
    // and newTouch would hand one slot to two touches.
    if (!touches_[id].live) return;
    touches_[id].live = false;
    freeTouches_.push_back(id);
}

// Returns null while the component has no record (a negative slot). The pointer goes into bodies_,
// so it must not be held across newBody.
PhysicsWorld::BodyRec* PhysicsWorld::bodyOf(const Rigidbody2D* rb) {
    int s = rb->slot_.value;
    return s >= 0 ? &bodies_[static_cast<std::size_t>(s)] : nullptr;
}
const PhysicsWorld::BodyRec* PhysicsWorld::bodyOf(const Rigidbody2D* rb) const {
    int s = rb->slot_.value;
    return s >= 0 ? &bodies_[static_cast<std::size_t>(s)] : nullptr;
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
    // The projectile flag counts only on bodies that can move; a static one becomes an ordinary
    // Box2D body whatever the flag says.
    b.projectile = rb->projectile_ && rb->bodyType_ != RigidbodyType2D::Static;
    b.simulated = rb->simulated_;
    Transform& t = b.object->transform();
    Vec2 p = t.position().xy();
    float a = t.rotation() * kDeg2Rad;
    // syncIn compares against this key. Taking it now keeps the first step from treating the new
    // body as moved.
    b.poseKey = chainKey(&t, nullptr);
    b.scale = t.lossyScale();
    b.lastPos = p;
    b.lastAngle = a;
    // A projectile gets no b2Body: b.body stays null, and pose and velocity live in the record.
    // Code that handles both kinds has to test for this before it uses b.body.
    if (b.projectile) {
        b.pos = p;
        b.angle = a;
        b.vel = rb->velocity_;
        b.angVel = rb->freezeRotation_ ? 0 : rb->angularVelocity_ * kDeg2Rad;
        // Remembering the place in the list lets destroyBody unlist the body without a search.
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
        // Stored as id + 1, so that body 0 is not mistaken for the zero that Box2D uses as default
        // user data.
        def.userData.pointer = id + 1;
        b.body = world_->CreateBody(&def);
        // Static bodies stay out of movers_, so writeBack and setGravity do not visit them.
        if (b.type != RigidbodyType2D::Static) {
            b.listIndex = static_cast<std::uint32_t>(movers_.size());
            movers_.push_back(id);
        }
    }
    rb->slot_.value = static_cast<int>(id);
    // No collider is attached yet, so this sets the mass with no inertia. attachCollider calls
    // applyMass again once there are shapes.
    applyMass(id);
    return id;
}

// Colliders have to be removed before this call: DestroyBody frees the fixtures, and collider
// records would be left with dangling pointers. A record that is no longer live is ignored, so its
// id cannot be freed twice.
void PhysicsWorld::destroyBody(std::uint32_t id) {
    BodyRec& b = bodies_[id];
    if (!b.live) return;
    // Removes by swapping in the last entry: taking 7 out of [4, 7, 9] gives [4, 9], and body 9
    // gets listIndex 1. The order of the list is not kept.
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
    // The component must be told before resetBodyRec clears b.rb, or it would keep pointing at a
    // slot that another body may take.
    if (b.rb) b.rb->slot_.value = -1;
    resetBodyRec(b);
    freeBodies_.push_back(id);
}

void PhysicsWorld::applyMass(std::uint32_t bodyId) {
    BodyRec& b = bodies_[bodyId];
    // The static bodies made for lone colliders have no Rigidbody2D and need no mass.
    if (!b.rb) return;
    float mass = b.rb->mass_;
    // Written as a negated test so that NaN fails too. Zero, negative and non-finite masses become
    // 0.0001, which keeps 1 / mass finite.
    if (!(mass > 0) || !std::isfinite(mass)) mass = 1e-4f;
    if (b.projectile) {
        // At density 1 a shape's mass is its area, so the sums describe the outline alone. The
        // inertia is then scaled to the wanted mass: area 2 and mass 4 double it. With no shapes
        // it stays 0, and so does invInertia, so torque cannot turn the projectile.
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
    // Recomputes mass, centre and inertia from the fixtures at density 1. Reshaping in place in
    // refreshShapes does not do this by itself, so the old outline's values would otherwise
    // remain.
    b.body->ResetMassData();
    b2MassData md;
    b.body->GetMassData(&md);
    if (md.mass > 0) {
        // Mass and inertia grow together: fixtures of total area 2 with a wanted mass of 5 scale
        // the inertia by 2.5. Both Box2D calls give inertia about the body origin, so no shift is
        // needed, and the centre of mass stays where the outline puts it.
        float scale = mass / md.mass;
        md.I *= scale;
    } else {
        // Without fixtures there is no outline to derive inertia from, so the body gets its mass
        // at the origin and does not respond to torque.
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
    // Shared scratch list, reused so that building shapes does not allocate each time. Its
    // contents last only until the next build.
    auto& pieces = colliderShapeScratch_;
    pieces.clear();
    cr.col->buildShapes(pieces);
    const Transform& ct = cr.col->transform();
    const Affine2 l2w = ct.localToWorld();
    const Transform& bt = br.object->transform();
    const Vec2 bp = bt.position().xy();
    const float ba = bt.rotation() * kDeg2Rad;
    // Undoes the body's turn. Points go from collider space to world space, then lose the body's
    // position and rotation but not its scale, because a Box2D body has none: scale is baked into
    // the points. With the body at (10, 0) turned 90 degrees, world point (10, 2) becomes (2, 0).
    const float cs = std::cos(-ba), sn = std::sin(-ba);
    auto toBody = [&](Vec2 local) {
        Vec3 w = l2w.apply(Vec3(local));
        Vec2 d{w.x - bp.x, w.y - bp.y};
        return b2Vec2(cs * d.x - sn * d.y, sn * d.x + cs * d.y);
    };
    Vec3 s = ct.lossyScale();
    // A Box2D circle cannot become an ellipse, so the larger axis wins: radius 0.5 under scale
    // (-2, 1) becomes 1.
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
            // Box2D polygons have a fixed upper limit on points, and pts is sized to it; points
            // past the limit are dropped.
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
        // Projectiles have no fixtures, so their record keeps its own copy of the shapes; the
        // scratch list is overwritten by the next build.
        cr.shapes = shapeScratch_;
        return;
    }
    for (const LocalShape& s : shapeScratch_) {
        b2FixtureDef fd;
        fd.shape = s.shape();
        // Density 1 makes a fixture's mass equal its area. applyMass later scales the total to the
        // mass the component asks for.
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
    // Fixtures can be reshaped in place only if there are as many as before and each is still the
    // same kind. A circle that became a polygon forces the rebuild below.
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
        // SetTransform does not wake anything, so neighbours at rest would not notice the new
        // outline.
        wakeAround(colliderId);
    } else {
        // Destroying a touching fixture calls back into the contact listener. Working from a copy,
        // and reading the records again by id afterwards, keeps the rebuild independent of the
        // shared scratch list and of earlier references.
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
    // Lists colliders whose body is kinematic and simulated by Box2D. Projectiles are kept apart,
    // and a lone collider's static body has no rb.
    bool want = c.live && b.rb && !b.projectile && b.type == RigidbodyType2D::Kinematic;
    // Changing the list only on a difference keeps an id from being listed twice.
    if (want == c.kinematicList) return;
    c.kinematicList = want;
    if (want)
        kinematicColliders_.push_back(colliderId);
    else
        removeFrom(kinematicColliders_, colliderId);
}

void PhysicsWorld::attachCollider(Collider2D* c) {
    GameObject* o = c->gameObject();
    // The nearest Rigidbody2D up the hierarchy takes the collider, and its record is made here if
    // it has none yet, so a collider may be enabled before its body.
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
    // This can move the collider records, so the reference is taken only afterwards. The same goes
    // for the body record, which is read again below.
    std::uint32_t id = newCollider();
    ColliderRec& cr = colliders_[id];
    cr.col = c;
    cr.body = bodyId;
    cr.trigger = c->isTrigger_;
    cr.layer = o->layer();
    c->slot_.value = static_cast<int>(id);
    BodyRec& b = bodies_[bodyId];
    b.colliders.push_back(id);
    // Moving just the child leaves the body's own pose key unchanged. Such colliders are listed
    // separately, with a key for the chain between child and body, and syncIn watches that.
    if (b.object != o) {
        cr.onChild = true;
        cr.relKey = chainKey(&c->transform(), &b.object->transform());
        childColliders_.push_back(id);
    }
    createFixtures(id);
    wakeAround(id);
    // Gives a projectile's collider a bounding box at its current pose at once.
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
        // No usable shape: the box shrinks to the body's position and does not keep values from a
        // reused record.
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
    // Box2D knows nothing of a projectile's touches, as it has no fixtures, so they are ended
    // here.
    endAllTouches(id);
    ColliderRec& cr = colliders_[id];
    if (cr.onChild) removeFrom(childColliders_, id);
    if (cr.kinematicList) removeFrom(kinematicColliders_, id);
    removeFrom(bodies_[bodyId].colliders, id);
    cr.col->slot_.value = -1;
    cr.live = false;
    cr.col = nullptr;
    freeColliders_.push_back(id);
    // A body without a Rigidbody2D exists for this one collider and goes with it. Otherwise the
    // body stays and its mass is spread over the remaining shapes.
    if (!bodies_[bodyId].rb)
        destroyBody(bodyId);
    else
        applyMass(bodyId);
}

void PhysicsWorld::colliderEnabled(Collider2D* c) {
    // attachCollider does not check for an existing record, so a second call here must stop before
    // it.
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
    // Held across removal and attachment, so that exits are not flushed while the collider is out
    // of the world.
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
        // The same packing as in ignores_: slot index in the high 32 bits, generation in the low
        // 32. Index 3 with generation 2 gives 0x0000000300000002.
        const std::uint64_t key =
            (static_cast<std::uint64_t>(c->slotIndex()) << 32) | c->slotGeneration();
        for (auto it = ignores_.begin(); it != ignores_.end();) {
            if (it->a == key || it->b == key) {
                // Drop the count on the partner too, if it is still around.
                std::uint64_t other = it->a == key ? it->b : it->a;
                auto idx = static_cast<std::uint32_t>(other >> 32);
                auto gen = static_cast<std::uint32_t>(other & 0xFFFFFFFFu);
                const auto& slots = registry::slots();
                // A different generation means the partner is gone and its slot holds another
                // object, whose count must not be touched.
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
        // A collider below a nested body belongs to that nearer body and stays there.
        if (c->GetComponentInParent<Rigidbody2D>() != rb) continue;
        removeCollider(id);
        attachCollider(c);
    }
}

void PhysicsWorld::bodyEnabled(Rigidbody2D* rb) {
    if (rb->gameObject()->isDormant()) return;
    Busy busy(*this);
    // Only a newly made record takes colliders over; a body already in the world has its own.
    bool fresh = !rb->inWorld();
    ensureBody(rb);
    // Colliders that came up before the body (or that belonged to a body higher up) move onto it.
    if (fresh) reattachBelow(rb, rb->gameObject());
}

void PhysicsWorld::bodyDisabled(Rigidbody2D* rb) {
    if (!rb->inWorld()) return;
    Busy busy(*this);
    auto bodyId = static_cast<std::uint32_t>(rb->slot_.value);
    // Saves the live velocity in the component before the record goes. ensureBody starts from
    // these fields if the body is enabled again.
    rb->velocity_ = velocity(rb);
    rb->angularVelocity_ = angularVelocity(rb);
    pool::Borrowed keep(spareColliderLists_);
    // removeCollider edits the body's own list, so the walk goes over a copy.
    pool::Borrowed cols(spareIdLists_);
    *cols = bodies_[bodyId].colliders;
    for (std::uint32_t cid : *cols) {
        // Read before removeCollider, which clears the record's pointer.
        Collider2D* c = colliders_[cid].col;
        removeCollider(cid);
        // Colliders that are going down along with the object are not attached again.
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
    // Clears the component's slot, without which ensureBody would return the old record. The new
    // one is built from the component's current type and projectile flag.
    destroyBody(bodyId);
    ensureBody(rb);
    for (Collider2D* c : *keep)
        if (!c->inWorld()) attachCollider(c);
}

void PhysicsWorld::bodySimulated(Rigidbody2D* rb) {
    BodyRec* b = bodyOf(rb);
    // Nothing to do without a record, or when the record already agrees with the component.
    if (!b || b->simulated == rb->simulated_) return;
    Busy busy(*this);
    auto bodyId = static_cast<std::uint32_t>(rb->slot_.value);
    b->simulated = rb->simulated_;
    if (!b->simulated) {
        if (b->body) b->body->SetEnabled(false);
        std::vector<std::uint32_t> cols = bodies_[bodyId].colliders;
        // Disabling the b2Body ends its Box2D contacts; this also ends touches that Box2D does not
        // track, such as a projectile's.
        for (std::uint32_t cid : cols) endAllTouches(cid);
    } else {
        // The body comes back where its transform is now.
        if (bodies_[bodyId].body) bodies_[bodyId].body->SetEnabled(true);
        // syncIn skips bodies that are not simulated, so the stored pose may be out of date by
        // now.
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
        // SetFixedRotation stops the spin of a Box2D body by itself; a projectile's has to be
        // cleared by hand.
        b->angVel = 0;
    }
    // Has to come last: SetFixedRotation recomputes the mass from the fixtures' densities, which
    // would replace the mass set earlier.
    applyMass(static_cast<std::uint32_t>(rb->slot_.value));
}

// ---------------------------------------------------------------------------------------------
// Body state.

Vec2 PhysicsWorld::velocity(const Rigidbody2D* rb) const {
    const BodyRec* b = bodyOf(rb);
    // Without a record the component's own field is the velocity, and ensureBody starts the body
    // with it.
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
    // Static bodies do not move, so whatever is asked for is stored as zero.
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
    // Records and Box2D use radians, the component degrees.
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
    // Forces act on dynamic, simulated bodies. Anything else, including a non-finite force, is
    // ignored without a message.
    if (!b || !b->simulated || b->type != RigidbodyType2D::Dynamic || !finite(f)) return;
    // A force is collected in the record, while an impulse changes the velocity at once: an
    // impulse of (6, 0) with invMass 0.5 adds 3 to the x velocity.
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
    // With rotation frozen or no shapes invInertia is 0, so an impulse leaves the spin as it is.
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
    // Both parts are checked before either is applied, so a bad angle cannot leave the body half
    // moved. A null pointer means that part stays as it is.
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
    // A part that was not given comes from the simulated pose, not from the transform.
    Vec2 np = p ? *p : position(rb);
    float na = rotDeg ? *rotDeg * kDeg2Rad : rotation(rb) * kDeg2Rad;
    if (b->projectile) {
        b->pos = np;
        b->angle = na;
    } else {
        b->body->SetTransform(tob2(np), na);
        for (std::uint32_t cid : b->colliders) wakeAround(cid);
    }
    // Taken after the transform was written, so syncIn does not see this move as a change from
    // outside and teleport the body again.
    b->poseKey = chainKey(&t, nullptr);
    b->lastPos = np;
    b->lastAngle = na;
}

Rigidbody2D* PhysicsWorld::attachedRigidbody(const Collider2D* c) const {
    // The result is null for a collider that sits on a static body of its own.
    if (c->inWorld()) return bodies_[colliders_[static_cast<std::size_t>(c->slot_.value)].body].rb;
    return c->GetComponentInParent<Rigidbody2D>();
}

Vec2 PhysicsWorld::gravity() const {
    return fromb2(world_->GetGravity());
}

void PhysicsWorld::setGravity(Vec2 g) {
    if (!finite(g)) return;
    world_->SetGravity(tob2(g));
    // Sleeping bodies are not integrated, so without this they would hang where they rest after
    // gravity changes.
    for (std::uint32_t id : movers_) bodies_[id].body->SetAwake(true);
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
        // The fixtures of a disabled body are not in the broad-phase and cannot touch anything.
        if (!body->IsEnabled()) continue;
        if (body->GetType() != b2_staticBody) body->SetAwake(true);
        b2AABB box;
        f->GetShape()->ComputeAABB(&box, body->GetTransform(), 0);
        world_->QueryAABB(&wake, box);
    }
}

// ---------------------------------------------------------------------------------------------
// The step.

void PhysicsWorld::fixedStep(float dt) {
    // Refuses zero, negative and NaN steps alike.
    if (!(dt > 0)) return;
    ++stepIndex_;
    ++stats_.steps;
    inStep_ = true;
    // Changes made to transforms since the last step must reach Box2D before it solves.
    syncIn();
    if (pairSearch_) {
        // Box2D looks for the pairs of refiltered fixtures only after its next solve; look now
        // so that a restored pair touches in this step.
        pairSearch_ = false;
        const_cast<b2ContactManager&>(world_->GetContactManager()).FindNewContacts();
    }
    world_->Step(dt, kVelocityIterations, kPositionIterations);
    // Ends are settled after the solve, not on the first report. A touch whose count fell to 0 and
    // rose to 1 again within the step is kept, with no false exit and enter.
    for (std::uint32_t tid : maybeEnding_) {
        const Touch& t = touches_[tid];
        if (t.live && !t.ending && t.b2count <= 0) endTouch(tid);
    }
    maybeEnding_.clear();
    // Box2D's results go to the transforms before the two passes that follow. Those are needed
    // because projectiles have no fixtures and Box2D makes no contacts between two bodies that are
    // not dynamic. Dispatch comes last, with inStep_ still set.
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
            // Layers are compared on every step, and also for bodies that are not simulated, so
            // the new filter is in place when they return.
            int layer = c.col->gameObject()->layer();
            if (layer != c.layer) {
                c.layer = layer;
                refilterCollider(cid);
            }
        }
        if (!b.simulated) continue;
        // setPose and writeBack store the key after their own writes, so a difference here means
        // that something else moved the object or its parents.
        if (chainKey(&b.object->transform(), nullptr) == b.poseKey) continue;
        // A static collider moved under a body (a gun put in a hand) becomes part of it.
        if (!b.rb && !b.colliders.empty() &&
            colliders_[b.colliders[0]].col->GetComponentInParent<Rigidbody2D>()) {
            // Queued, not moved at once: attaching can add bodies and would change the lists being
            // walked.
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
        // The collider moved relative to its body. If the nearest Rigidbody2D is another one it
        // changes bodies; otherwise its points are rebuilt in the same body's space.
        if (c.col->GetComponentInParent<Rigidbody2D>() != b.rb)
            reattach.push_back(c.col);  // moved out from under its body
        else
            refreshShapes(cid);
    }
    // No collider is queued twice: the first loop queues colliders on bodies without a
    // Rigidbody2D, the second only child colliders, whose body has one. A repeat would matter, as
    // removeCollider needs a valid slot.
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
    // Scale is baked into the shapes, so a change in x or y means rebuilding them. Depth scale has
    // no effect in 2D.
    bool rescaled = s.x != b.scale.x || s.y != b.scale.y;
    b.scale = s;
    if (b.projectile) {
        b.pos = p;
        b.angle = a;
    } else {
        b.body->SetTransform(tob2(p), a);
        for (std::uint32_t cid : b.colliders) wakeAround(cid);
    }
    // Matching the new pose keeps writeBack from taking the teleport for movement by the solver.
    b.lastPos = p;
    b.lastAngle = a;
    // A body that turns round (a mirrored scale) is reshaped on every turn: walked by index,
    // re-read each time, so that the walk copies nothing and stays valid if a reshape moves the
    // body's records.
    if (rescaled)
        for (std::size_t i = 0; i < bodies_[bodyId].colliders.size(); ++i)
            refreshShapes(bodies_[bodyId].colliders[i]);
}

void PhysicsWorld::writeBack() {
    for (std::uint32_t id : movers_) {
        BodyRec& b = bodies_[id];
        if (!b.simulated || !b.body->IsAwake()) continue;
        // Keeps the component's fields current. b.rb is set for each entry, since only ensureBody
        // adds to movers_.
        b.rb->velocity_ = fromb2(b.body->GetLinearVelocity());
        b.rb->angularVelocity_ = b.body->GetAngularVelocity() * kRad2Deg;
        Vec2 p = fromb2(b.body->GetPosition());
        float a = b.body->GetAngle();
        // Exact comparison works because lastPos and lastAngle hold the very floats last exchanged
        // with the body.
        if (p.x == b.lastPos.x && p.y == b.lastPos.y && a == b.lastAngle) continue;
        Transform& t = b.object->transform();
        // Position and angle are written separately, so a body that only slides does not have its
        // rotation rewritten through a radians-to-degrees rounding. Depth is kept.
        if (p.x != b.lastPos.x || p.y != b.lastPos.y) t.setPosition({p.x, p.y, t.position().z});
        if (a != b.lastAngle) t.setRotation(a * kRad2Deg);
        b.lastPos = p;
        b.lastAngle = a;
        // Without the new key, syncIn would take the solver's own movement for an outside change
        // and teleport the body on the next step.
        b.poseKey = chainKey(&t, nullptr);
    }
}

}  // namespace md
