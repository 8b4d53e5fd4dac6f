// Small behaviours for the engine's demo scenes: they exercise random draws, input, spawning and
// timed destruction so that a headless run has something to show in its state dump.
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"

namespace md {

// Walks with the movement keys, and drifts a little at random otherwise.
class DemoWalker : public Component {
    MD_COMPONENT(DemoWalker, Component)
    float speed = 3;
    float drift = 0.5f;
    Ref<GameObject> trail;  // spawned every interval at the walker's position
    float interval = 0.25f;
    int spawned = 0;
    static void describe(ClassBuilder<DemoWalker>& b) {
        b.field("speed", &DemoWalker::speed)
            .field("drift", &DemoWalker::drift)
            .field("trail", &DemoWalker::trail)
            .field("interval", &DemoWalker::interval)
            .field("spawned", &DemoWalker::spawned)
            .op("Drop", &DemoWalker::Drop);
    }
    void Start() override {
        if (trail) InvokeRepeating("Drop", interval, interval);
    }
    void Update() override {
        Vec2 dir{static_cast<float>(Input::GetKey("d") - Input::GetKey("a")),
                 static_cast<float>(Input::GetKey("w") - Input::GetKey("s"))};
        dir += Vec2{Random::Range(-drift, drift), Random::Range(-drift, drift)};
        transform().Translate(Vec3(dir.normalized() * speed * Time::deltaTime()));
    }
    void Drop() {
        GameObject* o =
            Instantiate(trail.get(), transform().position(), Random::Range(0.0f, 360.0f));
        Destroy(o, 1.0f);
        ++spawned;
    }
};
MD_REGISTER_COMPONENT(DemoWalker)

// Spins at a steady rate.
class DemoSpin : public Component {
    MD_COMPONENT(DemoSpin, Component)
    float degreesPerSecond = 90;
    static void describe(ClassBuilder<DemoSpin>& b) {
        b.field("degreesPerSecond", &DemoSpin::degreesPerSecond);
    }
    void Update() override { transform().Rotate(degreesPerSecond * Time::deltaTime()); }
};
MD_REGISTER_COMPONENT(DemoSpin)

}  // namespace md
