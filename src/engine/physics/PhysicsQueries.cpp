// Questions asked of the world: a collider's bounds, overlaps, ray and particle casts, counts.
#include "engine/physics/PhysicsWorldInternal.h"

#include "engine/core/Log.h"

namespace md {

using namespace physics_detail;

namespace {

// A ray of "infinite" length still needs an end point for the tree.
constexpr float kMaxRayLength = 1.0e5f;

}  // namespace

// ---------------------------------------------------------------------------------------------
// Queries.

int PhysicsWorld::overlap(QueryShape kind, Vec2 center, Vec2 size, float angleDeg,
                          std::uint32_t mask, std::vector<Collider2D*>& out) {
    // Results come from two sources, Box2D's tree for ordinary colliders and a plain loop for
    // projectiles, and are sorted together at the end. Input that is not finite or has an unusable
    // size leaves `out` empty and returns 0.
    out.clear();
    if (!finite(center) || !finite(size) || !std::isfinite(angleDeg)) return 0;
    LocalShape q;
    b2Transform xf(tob2(center), b2Rot(angleDeg * kDeg2Rad));
    if (kind == QueryShape::Circle) {
        // For a circle size.x is the radius and size.y is unused; zero is allowed here, while a
        // box needs both sides positive.
        if (size.x < 0) return 0;
        q.circle = true;
        q.c.m_p.SetZero();
        q.c.m_radius = size.x;
    } else if (kind == QueryShape::Box) {
        if (!(size.x > 0) || !(size.y > 0)) return 0;
        q.circle = false;
        // SetAsBox takes half sizes, so a 2 by 1 box is passed as 1 and 0.5.
        q.p.SetAsBox(size.x * 0.5f, size.y * 0.5f);
    }
    // A new stamp makes the marks of earlier queries stale at once, so no collider needs its mark
    // cleared.
    const std::uint32_t stamp = ++queryStamp_;
    b2AABB box;
    if (kind == QueryShape::Point) {
        // A point has no extent, so the tree is asked with a box a hair wider than it; the exact
        // test follows in ReportFixture.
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
            // A composite collider owns several fixtures and may be reported once for each; the
            // mark set on its first hit keeps it in `out` once.
            if (c.queryStamp == stamp) return true;
            if (!((mask >> (c.col->gameObject()->layer() & 31)) & 1u)) return true;
            // The tree compares boxes only, so the real shapes are tested here before the collider
            // counts.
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
            // The cached box, which sweepOne refreshes after each move, drops distant colliders
            // before the exact shape tests.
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
    // The tree's reporting order depends on its layout. Creation order gives a repeatable result,
    // which raycast relies on when it takes the first collider in `inside`.
    std::sort(out.begin(), out.end(), [](const Collider2D* a, const Collider2D* b) {
        return a->creationOrder() < b->creationOrder();
    });
    return static_cast<int>(out.size());
}

// Returns the nearest hit, or with `all` one hit per collider by distance. The cast works in
// fractions of a length clamped to kMaxRayLength, and finish turns them back into the caller's
// terms.
int PhysicsWorld::raycast(Vec2 origin, Vec2 dir, float distance, std::uint32_t mask, bool all,
                          bool solidOnly, std::vector<RaycastHit2D>& out) {
    out.clear();
    Vec2 d = dir.normalized();
    if (!finite(origin) || d.sqrMagnitude() == 0 || std::isnan(distance) || distance < 0) return 0;
    // An infinite distance is accepted and ends here at kMaxRayLength; NaN and negative ones were
    // turned away above.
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
        // Marked colliders are skipped by the casts below, so one that holds the origin is not
        // reported again where the ray crosses its edge.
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
            // Equal fractions go to the collider created first, so the winner does not hang on the
            // order in which hits are considered.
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
            // Returning 1 keeps the ray at full length so that farther hits are still collected.
            // Returning the fraction shortens it: after a hit at 0.4 Box2D looks no farther than
            // that.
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
        // The cast's fraction is of the clamped length. With a distance of 200000 a hit at 0.5
        // lies 50000 away and its fraction becomes 0.25; for an infinite distance the fraction
        // stays relative to kMaxRayLength.
        h.distance = h.fraction * len;
        if (std::isfinite(distance) && distance > 0) h.fraction = h.distance / distance;
    };
    if (!all) {
        if (!cast.best.collider) return 0;
        finish(cast.best);
        out.push_back(cast.best);
        return 1;
    }
    // Nearest first, so the first entry of each collider in the loop below is its closest hit and
    // the stamp drops the rest.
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

// A particle with a radius is swept as a circle and one without is cast as a ray; triggers are
// ignored both ways. On a hit the components of both objects are told, the system's first.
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
        // This list is also sweepOne's, so the two must not be using it at the same time.
        auto& hits = hitScratch_;
        hits.clear();
        // With kNone as the mover, castShape filters by `mask` and the trigger flag alone.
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
        // castAgainst leaves the normal zero when the cores already meet, so the reverse of the
        // motion stands in.
        result.normal = best->normal.sqrMagnitude() > 0 ? best->normal : -move.normalized();
        result.fraction = best->t;
        result.distance = best->t * len;
    } else {
        auto& one = particleScratch_;
        if (raycast(from, move, len, mask, false, true, one) == 0) return result;
        result = one[0];
    }
    GameObject* touched = result.collider->gameObject();
    // The system's handlers run first and may destroy the touched object; `keep` is tested after
    // them, before that object's own components are told.
    Ref<GameObject> keep(touched);
    forEachComponent(system, [&](Component* c) { c->OnParticleCollision(touched); });
    if (keep) forEachComponent(touched, [&](Component* c) { c->OnParticleCollision(system); });
    return result;
}

Bounds2D PhysicsWorld::bounds(const Collider2D* c) const {
    // Outside the world there are no shapes to measure, so the result is a zero-size box at the
    // transform.
    if (!c->inWorld()) {
        Vec2 p = c->transform().position().xy();
        return {p, p};
    }
    const ColliderRec& cr = colliders_[static_cast<std::size_t>(c->slot_.value)];
    const BodyRec& br = bodies_[cr.body];
    b2AABB box;
    bool first = true;
    // Projectiles are posed from their own record, other colliders from their Box2D body.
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

// Tests the actual shapes, with no layer mask or trigger filter; a point in one shape of a
// composite is enough.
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

PhysicsStats PhysicsWorld::stats() const {
    // The counts go into a copy, so repeated calls do not add them up in stats_.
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
