// The order of one frame and when each hook runs, which every behaviour in the game relies on.
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "support/EngineTest.h"

namespace md {
namespace {

std::vector<std::string> gTrace;

class Probe : public Component {
    MD_COMPONENT(Probe, Component)
    int value = 0;
    int seenInStart = -1;
    std::string label = "p";
    static void describe(ClassBuilder<Probe>& b) {
        b.field("value", &Probe::value).field("label", &Probe::label);
        b.op("Ping", &Probe::Ping).op("Blink", &Probe::Blink);
    }
    void Awake() override { gTrace.push_back(label + ".Awake"); }
    void OnEnable() override { gTrace.push_back(label + ".OnEnable"); }
    void Start() override {
        seenInStart = value;
        gTrace.push_back(label + ".Start");
    }
    void FixedUpdate() override { gTrace.push_back(label + ".FixedUpdate"); }
    void Update() override { gTrace.push_back(label + ".Update"); }
    void LateUpdate() override { gTrace.push_back(label + ".LateUpdate"); }
    void OnDisable() override { gTrace.push_back(label + ".OnDisable"); }
    void OnDestroy() override { gTrace.push_back(label + ".OnDestroy"); }
    void Ping() { gTrace.push_back(label + ".Ping"); }
    Routine Blink() {
        gTrace.push_back(label + ".Blink0");
        co_await NextFrame();
        gTrace.push_back(label + ".Blink1");
    }
};
MD_REGISTER_COMPONENT(Probe)

// Spawns a copy of a template in its Update and writes a field on it straight away.
class Spawner : public Component {
    MD_COMPONENT(Spawner, Component)
    Ref<GameObject> original;
    Ref<Probe> spawned;
    int awakeSeenAfterSpawn = 0;
    void Update() override {
        if (spawned || !original) return;
        GameObject* copy = Instantiate(original.get(), Vec3{1, 2, 0});
        Probe* p = copy->GetComponent<Probe>();
        awakeSeenAfterSpawn = static_cast<int>(gTrace.size());
        p->value = 42;
        spawned = p;
    }
};
MD_REGISTER_COMPONENT(Spawner)

using FrameTest = test::EngineTest;

TEST_F(FrameTest, OneFrameRunsFixedStartUpdateRoutinesCallsLateInThatOrder) {
    gTrace.clear();
    GameObject* o = Engine::get().createObject("A");
    auto* p = o->AddComponent<Probe>();
    // Creation hooks ran inside the call that made the object.
    EXPECT_EQ(gTrace, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    p->StartCoroutine("Blink");  // first step at once
    p->Invoke("Ping", 0);
    gTrace.clear();
    // Start comes first in the frame, before the fixed step.
    Engine::get().frame(test::kFrame);
    EXPECT_EQ(gTrace, (std::vector<std::string>{"p.Start", "p.FixedUpdate", "p.Update", "p.Blink1",
                                                "p.Ping", "p.LateUpdate"}));
    gTrace.clear();
    p->Invoke("Ping", 0);
    Engine::get().frame(test::kFrame);
    EXPECT_EQ(gTrace,
              (std::vector<std::string>{"p.FixedUpdate", "p.Update", "p.Ping", "p.LateUpdate"}));
}

TEST_F(FrameTest, FixedStepsFollowTheAccumulatorAndStopWhilePaused) {
    gTrace.clear();
    Engine::get().createObject("A")->AddComponent<Probe>();
    auto count = [] {
        int n = 0;
        for (auto& s : gTrace) n += s == "p.FixedUpdate";
        return n;
    };
    frames(1);
    gTrace.clear();
    frames(60);
    EXPECT_EQ(count(), 60);
    gTrace.clear();
    Engine::get().frame(1.0 / 30.0);  // a slow frame catches up with two steps
    EXPECT_EQ(count(), 2);
    gTrace.clear();
    Engine::get().frame(1.0 / 120.0);
    Engine::get().frame(1.0 / 120.0);
    EXPECT_EQ(count(), 1);
    gTrace.clear();
    Time::setTimeScale(0);
    frames(10);
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(Time::deltaTime(), 0.0f);
    // Updates still run while paused.
    int updates = 0;
    for (auto& s : gTrace) updates += s == "p.Update";
    EXPECT_EQ(updates, 10);
}

TEST_F(FrameTest, StartRunsAfterTheSpawnerWroteItsFieldsAndBeforeTheFirstUpdate) {
    gTrace.clear();
    auto* tmpl = new GameObject("Bullet");
    tmpl->AddComponent<Probe>()->label = "b";
    Resources::Add("test/Bullet", tmpl);
    GameObject* s = Engine::get().createObject("Spawner");
    auto* spawner = s->AddComponent<Spawner>();
    spawner->original = Resources::Load("test/Bullet");
    gTrace.clear();
    frames(1);
    ASSERT_TRUE(spawner->spawned);
    // Awake of the copy ran inside Instantiate, before the spawner went on.
    EXPECT_EQ(spawner->awakeSeenAfterSpawn, 2);
    EXPECT_EQ(gTrace[0], "b.Awake");
    // The copy's Start waits for the next frame and sees the field written after the spawn.
    EXPECT_EQ(spawner->spawned->seenInStart, -1);
    gTrace.clear();
    frames(1);
    EXPECT_EQ(spawner->spawned->seenInStart, 42);
    EXPECT_EQ(gTrace,
              (std::vector<std::string>{"b.Start", "b.FixedUpdate", "b.Update", "b.LateUpdate"}));
    // The copy keeps the template's name and sits where it was spawned; the template is untouched.
    EXPECT_EQ(spawner->spawned->gameObject()->name, "Bullet");
    EXPECT_EQ(spawner->spawned->transform().position(), Vec3(1, 2, 0));
    EXPECT_EQ(tmpl->GetComponent<Probe>()->value, 0);
}

TEST_F(FrameTest, StartRunsOnceAtFirstActivationAndNeverAgain) {
    gTrace.clear();
    GameObject* o = Engine::get().createObject("A");
    o->SetActive(false);
    auto* p = o->AddComponent<Probe>();
    frames(3);
    EXPECT_TRUE(gTrace.empty()) << "an inactive object gets no hooks";
    o->SetActive(true);
    EXPECT_EQ(gTrace, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    frames(1);
    EXPECT_TRUE(p->started());
    o->SetActive(false);
    o->SetActive(true);
    gTrace.clear();
    frames(1);
    for (auto& s : gTrace) EXPECT_NE(s, "p.Start");
}

TEST_F(FrameTest, DeactivatingAParentReachesChildrenAndSkipsTheirUpdates) {
    gTrace.clear();
    GameObject* parent = Engine::get().createObject("Parent");
    GameObject* child = Engine::get().createObject("Child", &parent->transform());
    auto* p = child->AddComponent<Probe>();
    p->label = "c";
    frames(1);
    parent->SetActive(false);
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_EQ(gTrace.back(), "c.OnDisable");
    gTrace.clear();
    frames(2);
    EXPECT_TRUE(gTrace.empty());
    // Disabling just the component stops its Update, not the object.
    parent->SetActive(true);
    p->setEnabled(false);
    gTrace.clear();
    frames(1);
    EXPECT_TRUE(gTrace.empty());
}

}  // namespace
}  // namespace md
