// Contacts Box2D does not make: projectiles are kept out of its tree and move by shape casts of
// their own, and triggers on kinematic bodies are tested against whatever they overlap.
#include "engine/physics/PhysicsWorldInternal.h"

namespace md {

using namespace physics_detail;

// Tests one shape of the mover against one target shape: first for contact at the start, then
// along the straight move `delta`, without rotation. On success `hit` holds the time from 0 to 1,
// a point, and a normal pointing from the target towards the mover; `other`, `self`, `kind` and
// `blocks` are left to the caller.
bool PhysicsWorld::castAgainst(const b2Shape* target, const b2Transform& xfT, const LocalShape& s,
                               const b2Transform& xf0, b2Vec2 delta, SweepHit& hit) const {
    const b2Shape* mine = s.shape();
    b2DistanceInput in;
    in.proxyA.Set(target, 0);
    in.proxyB.Set(mine, 0);
    in.transformA = xfT;
    in.transformB = xf0;
    // With radii off the distance is between the cores, and the radii are subtracted by hand so
    // the gap can go negative: circles of radius 0.5 with centres 0.8 apart give a gap of -0.2.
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
    // With Box2D's usual slop of 0.005, two circles of radius 0.5 touch at a gap of 0.0025, but
    // two of radius 0.001 already at 0.0105, because the cast treats thin shapes as thicker.
    const float touching = std::max(0.5f * b2_linearSlop, sigma - rA - rB + 0.5f * b2_linearSlop);
    if (gap <= touching) {
        hit.t = 0;
        hit.initial = true;
        hit.separation = gap;
        // Coincident cores give no direction, so the normal stays zero; callers check its length
        // before relying on it.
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

// Casts one shape against the fixtures in Box2D's tree and appends what it meets to `hits`,
// unsorted; a composite collider may add several. With `self` set, the pair rules of the two
// colliders decide what counts; with kNone, as particleContact passes, only `mask` and the trigger
// flag do.
void PhysicsWorld::castShape(const LocalShape& s, const b2Transform& xf0, b2Vec2 delta,
                             std::uint32_t self, std::uint32_t skipBody,
                             std::vector<SweepHit>& hits, bool solidOnly, std::uint32_t mask) {
    // The query box covers both ends of the move: a circle of radius 0.5 going from x 0 to 4 asks
    // for -0.5 to 4.5.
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

// The order matters: the pair pass needs the start and end positions and the boxes that sweepOne
// leaves behind, and touches are ended last, once both passes have stamped those met in this step.
void PhysicsWorld::sweepProjectiles(float dt) {
    for (std::size_t i = 0; i < projectiles_.size(); ++i) sweepOne(projectiles_[i], dt);
    sweepProjectilePairs();
    for (std::uint32_t bid : projectiles_)
        for (std::uint32_t cid : bodies_[bid].colliders)
            endTouchesOfSource(cid, Source::Sweep, true);
}

// Moves one projectile through a step: velocity first, then casts along the resulting straight
// path, touches up to the first blocking hit, the impact, and finally the pose copied out to the
// rigidbody and transform.
void PhysicsWorld::sweepOne(std::uint32_t bodyId, float dt) {
    BodyRec& b = bodies_[bodyId];
    if (!b.simulated) return;
    Rigidbody2D* rb = b.rb;
    if (b.type == RigidbodyType2D::Dynamic) {
        Vec2 g = fromb2(world_->GetGravity());
        b.vel += (g * rb->gravityScale_ + b.force * b.invMass) * dt;
        b.angVel += b.torque * b.invInertia * dt;
        // Dividing keeps the factor between 0 and 1 for non-negative drag: drag 2 and dt 0.02 give
        // 1 / 1.04, about 0.96.
        b.vel *= 1.0f / (1.0f + dt * rb->drag_);
        b.angVel *= 1.0f / (1.0f + dt * rb->angularDrag_);
    }
    // Force and torque act for one step; left in place they would be applied again in the next.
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
    // Time 1 is the full move. If a trigger is met at 0.2, a blocking wall at 0.5 and another at
    // 0.8, the mover stops at 0.5 and only the first two are recorded.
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
                    // Both end with the same speed along n. A mover of mass 1 at -10 against a
                    // body of mass 4 at rest gives -2: the body receives an impulse of -8 and the
                    // mover gains the matching 8.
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
    // The boxes must match the new pose, since sweepProjectilePairs and overlap read them.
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
    // The transform is written only when the pose differs from the last one recorded, and z is
    // carried over because physics holds only x and y.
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
    // If all projectiles are on layer 8 and layerMask_[8] lacks bit 8, nothing matches and the
    // whole pair search is skipped.
    for (int l = 0; l < 32 && !any; ++l) any = ((present >> l) & 1u) && (layerMask_[l] & present);
    if (!any) return;

    // Sweep and prune along x over the boxes each projectile covered during the step.
    auto& boxes = sweptScratch_;
    boxes.clear();
    for (std::uint32_t bid : projectiles_) {
        const BodyRec& b = bodies_[bid];
        if (!b.simulated || b.colliders.empty()) continue;
        // The cached box is at the end of the move; shifting it back gives the box at the start. A
        // box at 4 to 5 after a move of 4 is also taken at 0 to 1, so s covers 0 to 5.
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
        // Boxes are sorted by left edge, so the first one starting beyond the right edge of box i
        // ends the search: with i reaching 5, a box starting at 6 and those after it cannot meet
        // it.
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
                        // b is held at its start and a gets the whole relative move: a going +3
                        // and b going -1 makes a move of 4.
                        if (!castAgainst(sb.shape(), xb, sa, xa, da - db, h)) continue;
                        h.self = ca;
                        h.other = cb;
                        h.kind = kind;
                        h.blocks = false;  // two projectiles pass through each other
                        // The point was found with b at its start, so it is carried along by b's
                        // travel up to the hit: a db of -2 at time 0.5 shifts it by -1.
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

// Records a hit as a touch, adding a record if the pair has none and refreshing it otherwise.
// seenStep shows that the pair met in this step.
void PhysicsWorld::touchSwept(const SweepHit& hit) {
    std::uint32_t tid = findTouch(hit.self, hit.other);
    if (tid == kNone) tid = addTouch(hit.self, hit.other, hit.kind, Source::Sweep);
    Touch& t = touches_[tid];
    t.seenStep = stepIndex_;
    t.pointCount = 1;
    // The stored normal points towards col[0]. The hit's normal points towards the mover, so it is
    // flipped when the mover is col[1].
    Vec2 n = t.col[0] == hit.self ? hit.normal : flip(hit.normal);
    t.points[0] = {hit.point, n, hit.separation};
}

// Box2D makes no contact between two bodies when neither is dynamic, so trigger touches of
// kinematic colliders with static or kinematic bodies are found here by overlap.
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
    // This is a separate loop because a touch between two listed colliders is refreshed only in
    // the lower id's pass, which may come later than the other's.
    for (std::size_t i = 0; i < kinematicColliders_.size(); ++i)
        endTouchesOfSource(kinematicColliders_[i], Source::Overlap, true);
}

}  // namespace md
