// The digging demo: a small driller that walks a route through a dirt field and shoots its way
// forward with the player's bullets, so a headless run shows a corridor opening tile by tile.
#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/physics/Rigidbody2D.h"

namespace md {

class DemoDigger : public Component {
    MD_COMPONENT(DemoDigger, Component)
    std::vector<Vec3> route;  // world points, walked in order
    float speed = 2;
    float fireInterval = 0.12f;
    float spread = 12;  // degrees either side of the aim
    float muzzleDistance = 0.55f;
    Ref<GameObject> bullet;
    Ref<GameObject> body;  // mirrored to face the way it walks
    static void describe(ClassBuilder<DemoDigger>& b) {
        b.field("route", &DemoDigger::route)
            .field("speed", &DemoDigger::speed)
            .field("fireInterval", &DemoDigger::fireInterval)
            .field("spread", &DemoDigger::spread)
            .field("muzzleDistance", &DemoDigger::muzzleDistance)
            .field("bullet", &DemoDigger::bullet)
            .field("body", &DemoDigger::body);
    }
    void FixedUpdate() override {
        auto* rb = GetComponent<Rigidbody2D>();
        if (!rb) return;
        if (next_ >= route.size()) {
            rb->setVelocity({});
            return;
        }
        const Vec2 to = route[next_].xy() - rb->position();
        const float d = to.magnitude();
        if (d < 0.15f) {
            ++next_;
            return;
        }
        rb->setVelocity(to * (speed / d));
        if (GameObject* b = body.get()) {
            Vec3 s = b->transform().localScale();
            s.x = to.x < 0 ? -std::abs(s.x) : std::abs(s.x);
            b->transform().setLocalScale(s);
        }
    }
    void Update() override {
        if (next_ >= route.size() || !bullet) return;
        cooldown_ -= Time::deltaTime();
        if (cooldown_ > 0) return;
        cooldown_ = fireInterval;
        const Vec3 here = transform().position();
        const Vec3 to = route[next_] - here;
        const float aim = std::atan2(to.y, to.x) * kRad2Deg + Random::Range(-spread, spread);
        const float rad = aim / kRad2Deg;
        // Just outside its own collider, so the shot starts clear of the driller.
        const Vec3 muzzle = here + Vec3{std::cos(rad), std::sin(rad), 0} * muzzleDistance;
        Instantiate(bullet.get(), muzzle, aim);
    }

  private:
    std::size_t next_ = 0;
    float cooldown_ = 0;
};
MD_REGISTER_COMPONENT(DemoDigger)

}  // namespace md
