// Which pairs touch and what they hear: the layer matrix and ignores, the touching pairs, Box2D's
// contact callbacks and the hooks sent to components at the end of each step.
#include "engine/physics/PhysicsWorldInternal.h"

#include <iterator>
#include <string>

#include "engine/core/Log.h"

namespace md {

using namespace physics_detail;

namespace {

bool rootPersistent(GameObject* o) {
    Transform* r = o->transform().root();
    return r->gameObject()->isPersistent();
}

// The hook each phase calls, for a trigger touch and for a collision, in the order of Phase.
struct Hooks {
    void (Component::*trigger)(Collider2D*);
    void (Component::*collision)(const Collision2D&);
};
constexpr Hooks kHooks[] = {
    {&Component::OnTriggerEnter2D, &Component::OnCollisionEnter2D},
    {&Component::OnTriggerStay2D, &Component::OnCollisionStay2D},
    {&Component::OnTriggerExit2D, &Component::OnCollisionExit2D},
};

std::uint64_t refKey(const Collider2D* c) {
    return (static_cast<std::uint64_t>(c->slotIndex()) << 32) | c->slotGeneration();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Layers and ignores.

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
    deliverQueuedExits();
    dispatching_ = false;
}

// Exits of pairs that ended: only a pair whose enter was delivered hears of its end. A hook may
// end more pairs; the loop reads the queue's size anew each time, so those are delivered too.
void PhysicsWorld::deliverQueuedExits() {
    for (std::size_t i = 0; i < exitQueue_.size(); ++i) {
        std::uint32_t tid = exitQueue_[i];
        if (touches_[tid].enterSent) {
            ++stats_.exits;
            deliver(Phase::Exit, tid);
        }
        freeTouch(tid);
    }
    exitQueue_.clear();
}

void PhysicsWorld::flushExits() {
    if (flushing_) return;  // the loop below picks up what nested calls add
    flushing_ = true;
    deliverQueuedExits();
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
    static_assert(std::size(kHooks) == static_cast<std::size_t>(Phase::Exit) + 1);
    const Hooks& hooks = kHooks[static_cast<int>(phase)];
    for (int side = 0; side < 2; ++side) {
        if (side == 1 && phase == Phase::Stay && touches_[tid].ending) break;
        Collider2D* self = t.comp[side];
        Collider2D* other = t.comp[1 - side];
        if (!shouldReceive(phase, self)) continue;
        Collision2D c;
        if (t.kind == TouchKind::Collision) fillCollision(t, tid, side, phase, c);
        auto fn = [&](Component* comp) {
            if (t.kind == TouchKind::Trigger)
                (comp->*hooks.trigger)(other);
            else
                (comp->*hooks.collision)(c);
        };
        forEachComponent(self->gameObject(), fn);
        if (t.bodyObject[side]) forEachComponent(t.bodyObject[side], fn);
    }
}

void PhysicsWorld::fillCollision(const Touch& t, std::uint32_t tid, int side, Phase phase,
                                 Collision2D& out) {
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
    // The copy's contact may be gone: a hook of the first side can destroy a fixture or a body,
    // and Box2D frees its contacts with it. Only the live record is trusted, and only while it
    // is still this pair; a pair ended by the first side's hooks reports no points.
    const Touch& now = touches_[tid];
    const bool samePair = now.live && !now.ending && now.col[0] == t.col[0] &&
                          now.col[1] == t.col[1] && now.serial[0] == t.serial[0] &&
                          now.serial[1] == t.serial[1];
    if (!samePair) return;
    for (int s = 0; s < 2; ++s) {
        const ColliderRec& c = colliders_[t.col[s]];
        if (!c.live || c.serial != t.serial[s]) return;
    }
    // The touch keeps one of its Box2D contacts; find another if that one has gone.
    b2Contact* contact = now.contact;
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
        touches_[tid].contact = contact;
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

}  // namespace md
