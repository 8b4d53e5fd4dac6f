/*
 * Records contact hooks as text lines in one shared log and builds the probed objects that physics
 * tests collide. Each hook logs itself through a common helper before updating its counters and
 * running an optional reaction. The fixture empties the log around each test, and tests drain it
 * between steps to see which hooks a step raised.
 */
#include "PhysicsProbe.h"

#include "engine/core/GameObject.h"

namespace md::test {

MD_REGISTER_COMPONENT(ContactProbe)

std::vector<std::string>& contactLog() {
    // One log serves every probe, so the lines keep the order in which hooks arrive across
    // objects.
    static std::vector<std::string> log;
    return log;
}

void ContactProbe::note(const char* what, GameObject* other) {
    // A null partner is logged as "?" instead of being dereferenced.
    contactLog().push_back(gameObject()->name + " " + what + " " + (other ? other->name : "?"));
    hookDeltas.push_back(Time::deltaTime());
}

void ContactProbe::OnCollisionEnter2D(const Collision2D& c) {
    note("CollisionEnter", c.gameObject);
    // Stored before onEnter runs, so a reaction can read the contact it is reacting to.
    lastCollision = c;
    ++enters;
    if (onEnter) onEnter(c.gameObject);
}
void ContactProbe::OnCollisionStay2D(const Collision2D& c) {
    note("CollisionStay", c.gameObject);
    lastCollision = c;
    ++stays;
}
void ContactProbe::OnCollisionExit2D(const Collision2D& c) {
    note("CollisionExit", c.gameObject);
    ++exits;
    if (onExit) onExit(c.gameObject);
}
void ContactProbe::OnTriggerEnter2D(Collider2D* other) {
    note("TriggerEnter", other->gameObject());
    ++enters;
    if (onEnter) onEnter(other->gameObject());
}
void ContactProbe::OnTriggerStay2D(Collider2D* other) {
    note("TriggerStay", other->gameObject());
    ++stays;
}
void ContactProbe::OnTriggerExit2D(Collider2D* other) {
    note("TriggerExit", other->gameObject());
    ++exits;
    if (onExit) onExit(other->gameObject());
}
void ContactProbe::OnParticleCollision(GameObject* other) {
    note("Particle", other);
}

// Shared builder: the callback adds the shape, and the trigger flag is set on whatever collider it
// returns. With spec.body false, the type and projectile settings are ignored.
static GameObject* make(const std::string& name, Vec2 pos, const BodySpec& spec,
                        const std::function<Collider2D*(GameObject*)>& addCollider) {
    GameObject* o = Engine::get().createObject(name);
    o->setLayer(spec.layer);
    o->transform().setPosition(pos);
    o->AddComponent<ContactProbe>();
    if (spec.body) {
        auto* rb = o->AddComponent<Rigidbody2D>();
        rb->setBodyType(spec.type);
        rb->setProjectile(spec.projectile);
    }
    Collider2D* c = addCollider(o);
    c->setIsTrigger(spec.trigger);
    return o;
}

GameObject* makeBox(const std::string& name, Vec2 pos, Vec2 size, BodySpec spec) {
    return make(name, pos, spec, [&](GameObject* o) {
        auto* c = o->AddComponent<BoxCollider2D>();
        c->setSize(size);
        return c;
    });
}

GameObject* makeCircle(const std::string& name, Vec2 pos, float radius, BodySpec spec) {
    return make(name, pos, spec, [&](GameObject* o) {
        auto* c = o->AddComponent<CircleCollider2D>();
        c->setRadius(radius);
        return c;
    });
}

void PhysicsTest::SetUp() {
    EngineTest::SetUp();
    contactLog().clear();
}

void PhysicsTest::TearDown() {
    // The base teardown runs first, so hooks logged during it are cleared as well.
    EngineTest::TearDown();
    contactLog().clear();
}

std::vector<std::string> PhysicsTest::takeLog() {
    // Swapping with an empty vector hands over the lines and leaves the log empty for the next
    // step.
    std::vector<std::string> out;
    out.swap(contactLog());
    return out;
}

}  // namespace md::test
