// A body spawned during one frame's Update meets the world in the next frame's physics step; by
// then its Start has run, so a bullet's damage and velocity are set before its first contact.
#include "PhysicsProbe.h"

namespace md {
namespace {

std::vector<std::string> gOrder;

class StartRecorder : public Component {
    MD_COMPONENT(StartRecorder, Component)
    void Start() override { gOrder.push_back("Start"); }
    void OnTriggerEnter2D(Collider2D*) override { gOrder.push_back("TriggerEnter"); }
};
MD_REGISTER_COMPONENT(StartRecorder)

class SpawnInUpdate : public Component {
    MD_COMPONENT(SpawnInUpdate, Component)
    bool done = false;
    void Update() override {
        if (done) return;
        done = true;
        GameObject* bullet = test::makeCircle("Bullet", {0, 0}, 0.2f, {.trigger = true});
        bullet->AddComponent<StartRecorder>();
    }
};
MD_REGISTER_COMPONENT(SpawnInUpdate)

using StartBeforeContactTest = test::PhysicsTest;

TEST_F(StartBeforeContactTest, ASpawnedBodyStartsBeforeItsFirstContactHook) {
    gOrder.clear();
    test::makeBox("Zone", {0, 0}, {2, 2}, {.body = false, .trigger = true});
    Engine::get().createObject("Spawner")->AddComponent<SpawnInUpdate>();
    frames(1);                              // the spawn
    Engine::get().frame(3 * test::kFrame);  // a slow frame: three fixed steps before Update
    frames(1);
    ASSERT_GE(gOrder.size(), 2u);
    EXPECT_EQ(gOrder[0], "Start");
    EXPECT_EQ(gOrder[1], "TriggerEnter");
}

}  // namespace
}  // namespace md
