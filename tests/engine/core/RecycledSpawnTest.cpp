// Spawning and destroying copies of a template reuses the memory of the destroyed ones: once a
// stream of shots has run for a while, it allocates nothing, and a copy built in reused memory is
// indistinguishable from one built in a world that never had another.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/StateDump.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "support/AllocationCounter.h"
#include "support/EngineTest.h"

namespace md {
namespace {

// What the shots' hooks did, in order, while tracing is on (the allocation test leaves it off:
// the trace itself allocates).
bool gTracing = false;
std::vector<std::string> gTrace;
long gSteps = 0, gTicks = 0, gEnters = 0, gExits = 0;

void trace(const std::string& what) {
    if (gTracing) gTrace.push_back(what + " @" + std::to_string(Time::frameCount()));
}

// A bullet-like behaviour: designer values, references into its own tree, creation and start
// hooks, a routine, a delayed call and contact hooks.
class ShotProbe : public Component {
    MD_COMPONENT(ShotProbe, Component)
  public:
    int damage = 3;
    float glow = 0;
    Ref<GameObject> trail;
    Ref<Rigidbody2D> body;
    std::vector<int> hits;
    // Engine-free bookkeeping: a copy starts with none of it.
    int awakes = 0, enables = 0, starts = 0, steps = 0, contacts = 0;

    static void describe(ClassBuilder<ShotProbe>& b) {
        b.field("damage", &ShotProbe::damage)
            .field("glow", &ShotProbe::glow)
            .field("trail", &ShotProbe::trail)
            .field("body", &ShotProbe::body)
            .field("hits", &ShotProbe::hits)
            .op("Tick", &ShotProbe::Tick);
    }
    void Awake() override {
        ++awakes;
        trace("Awake");
    }
    void OnEnable() override {
        ++enables;
        trace("OnEnable");
    }
    void Start() override {
        ++starts;
        trace("Start");
        if (Rigidbody2D* rb = body.get()) rb->setVelocity({4, 0});
        StartCoroutine(Fly(), "Fly");
        Invoke("Tick", 0.05f);
    }
    void OnDisable() override { trace("OnDisable"); }
    void OnDestroy() override { trace("OnDestroy"); }
    void OnCollisionEnter2D(const Collision2D& c) override {
        ++contacts;
        trace("enter " + c.gameObject->name);
    }
    void Tick() {
        ++gTicks;
        trace("Tick");
    }
    Routine Fly() {
        for (;;) {
            ++steps;
            ++gSteps;
            trace("step");
            co_await Wait(0.02);
        }
    }
};
MD_REGISTER_COMPONENT(ShotProbe)

// The wall counts what touches it and what stops touching it.
class WallProbe : public Component {
    MD_COMPONENT(WallProbe, Component)
  public:
    void OnCollisionEnter2D(const Collision2D&) override { ++gEnters; }
    void OnCollisionExit2D(const Collision2D&) override {
        ++gExits;
        trace("wall exit");
    }
};
MD_REGISTER_COMPONENT(WallProbe)

class RecycledSpawnTest : public test::EngineTest {
  protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        useTestAssets("engine/core/assets");
        buildWorld();
    }
    void TearDown() override {
        gTracing = false;
        test::EngineTest::TearDown();
    }

    // A wall to hit and the shot's template.
    void buildWorld() {
        Physics2D::setGravity({0, 0});
        gTracing = false;
        gTrace.clear();
        gSteps = gTicks = gEnters = gExits = 0;
        GameObject* wall = Engine::get().createObject("Wall");
        wall->transform().setPosition({2, 0, 0});
        wall->AddComponent<BoxCollider2D>()->setSize({1, 20});
        wall->AddComponent<WallProbe>();
        shot_ = makeTemplate();
    }

    // The template: a body, a collider, an animator, the probe and a child the probe points at.
    static GameObject* makeTemplate() {
        auto* shot = new GameObject("Shot");
        shot->setTag("Shot");
        auto* rb = shot->AddComponent<Rigidbody2D>();
        rb->setGravityScale(0);
        shot->AddComponent<CircleCollider2D>()->setRadius(0.25f);
        auto* probe = shot->AddComponent<ShotProbe>();
        shot->AddComponent<Animator>()->controller = "Shot";
        auto* trail = new GameObject("Trail");
        trail->transform().SetParent(&shot->transform());
        trail->transform().setLocalPosition({-0.5f, 0, 0});
        probe->trail = trail;
        probe->body = rb;
        probe->hits = {1, 2};
        Resources::Add("test/Shot", shot);
        return shot;
    }

    // The dump of one object's tree, without its clock-dependent frame number.
    static Json dumpOf(const GameObject* root) {
        Json out = Json::array();
        const Json state = dumpState();
        for (const Json& o : state["objects"]) {
            const std::string path = o["path"].get<std::string>();
            if (path == root->path() || path.rfind(root->path() + "/", 0) == 0) out.push_back(o);
        }
        return out;
    }

    GameObject* shot_ = nullptr;
};

// Everything a shot does in its life: spawned at the wall, flying, touched, routines and a
// delayed call running, then destroyed.
TEST_F(RecycledSpawnTest, AWarmStreamOfShotsAllocatesNothing) {
    if (!test::allocationsCounted())
        GTEST_SKIP() << "allocations are not counted under the sanitizers";
    // A list the template fills is the component's own and comes with each copy (its copy
    // constructor makes it); the stream is about what the engine adds.
    shot_->GetComponent<ShotProbe>()->hits.clear();
    std::vector<Ref<GameObject>> live;
    auto frame = [&](int n) {
        for (int k = 0; k < 8; ++k) {
            const float y = static_cast<float>((n * 8 + k) % 32) * 0.5f - 8.0f;
            live.push_back(Instantiate(shot_, Vec3{1.6f, y, 0}));
        }
        // Each shot lives four frames; the oldest go.
        while (live.size() > 32) {
            Destroy(live.front());
            live.erase(live.begin());
        }
        Engine::get().frame(test::kFrame);
    };
    live.reserve(64);
    for (int n = 0; n < 240; ++n) frame(n);
    const long steps = gSteps, ticks = gTicks, enters = gEnters, exits = gExits;
    test::startCountingAllocations();
    for (int n = 240; n < 360; ++n) frame(n);
    EXPECT_EQ(test::stopCountingAllocations(), 0);
    // The counted frames did the whole of it.
    EXPECT_GT(gSteps, steps);
    EXPECT_GT(gTicks, ticks);
    EXPECT_GT(gEnters, enters);
    EXPECT_GT(gExits, exits);
}

// The same spawn, once in a world that never had a shot and once in the memory of a shot that
// lived, was changed in every way and was destroyed: the two copies say and do the same.
TEST_F(RecycledSpawnTest, ACopyInReusedMemoryBehavesLikeAFreshOne) {
    struct Story {
        std::vector<std::string> trace;
        std::vector<Json> dumps;
        bool reusedMemory = false;
    };
    auto tell = [&](bool afterAnother) {
        Story s;
        std::set<const void*> oldBlocks;
        if (afterAnother) {
            GameObject* a = Instantiate(shot_, Vec3{1.6f, 0, 0});
            frames(6);  // touched the wall, routine and delayed call running
            auto* p = a->GetComponent<ShotProbe>();
            EXPECT_GT(p->contacts, 0);
            p->damage = 99;
            p->hits.push_back(7);
            p->glow = 42;
            p->trail = nullptr;
            a->GetComponent<Animator>()->SetBool("hit", true);
            a->transform().GetChild(0)->setLocalPosition({5, 5, 0});
            a->transform().GetChild(0)->gameObject()->SetActive(false);
            a->setLayer(7);
            p->Invoke("Tick", 10);
            Ref<GameObject> root = a;
            Ref<ShotProbe> probe = p;
            Ref<GameObject> child = a->transform().GetChild(0)->gameObject();
            oldBlocks = {a, p, child.get()};
            for (const auto& c : a->components()) oldBlocks.insert(c.get());
            frames(2);
            Destroy(a);
            frames(1);
            EXPECT_FALSE(root);
            EXPECT_FALSE(probe);
            EXPECT_FALSE(child);
        }
        gTrace.clear();
        gTracing = true;
        GameObject* x = Instantiate(shot_, Vec3{1.6f, 0, 0});
        s.reusedMemory = oldBlocks.count(x) > 0;
        auto* p = x->GetComponent<ShotProbe>();
        // Creation ran inside the spawn; start waits for the next frame.
        EXPECT_EQ(p->awakes, 1);
        EXPECT_EQ(p->enables, 1);
        EXPECT_EQ(p->starts, 0);
        EXPECT_EQ(p->trail.get(), x->transform().GetChild(0)->gameObject());
        EXPECT_EQ(p->body.get(), x->GetComponent<Rigidbody2D>());
        EXPECT_FALSE(p->IsInvoking());
        EXPECT_EQ(p->runningRoutines(), 0);
        s.dumps.push_back(dumpOf(x));
        for (int f = 0; f < 12; ++f) {
            frames(1);
            s.dumps.push_back(dumpOf(x));
        }
        EXPECT_EQ(p->starts, 1);
        Destroy(x);
        frames(1);
        gTracing = false;
        // Frame numbers differ between the stories: keep only what happened, in order.
        for (std::string t : gTrace) s.trace.push_back(t.substr(0, t.find(" @")));
        return s;
    };
    const Story fresh = tell(false);
    Engine::get().reset();
    buildWorld();
    const Story reused = tell(true);

    if (test::allocationsCounted()) {
        EXPECT_TRUE(reused.reusedMemory);
    }
    EXPECT_EQ(reused.trace, fresh.trace);
    ASSERT_EQ(reused.dumps.size(), fresh.dumps.size());
    ASSERT_EQ(fresh.dumps.front().size(), 2u);  // the shot and its trail
    for (std::size_t i = 0; i < fresh.dumps.size(); ++i)
        EXPECT_EQ(reused.dumps[i], fresh.dumps[i]) << "frame " << i << " after the spawn";
    // The story is worth telling: the copy touched the wall, ran its routine and its delayed
    // call, and the wall heard it go.
    for (const char* what : {"Start", "step", "Tick", "enter Wall", "wall exit", "OnDestroy"})
        EXPECT_NE(std::find(fresh.trace.begin(), fresh.trace.end(), what), fresh.trace.end())
            << what;
}

}  // namespace
}  // namespace md
