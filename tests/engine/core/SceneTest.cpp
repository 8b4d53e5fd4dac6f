// Scenes and templates read from data, scene switches, and what a handle sees across them.
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/StateDump.h"
#include "support/EngineTest.h"

namespace md {
namespace {

// Loads scenes and templates from the test assets or from inline JSON and follows objects through
// copies, scene switches and destruction. One component holds references, plain values and hook
// counters, so a test can tell whether a reference points into the right copy and whether a hook
// ran twice; the other refuses incomplete data. Objects are looked up by path in the engine's
// list, and handles taken beforehand show whether an object outlived a step. Scene switches asked
// for through SceneManager and destruction take effect as frames run, so the tests advance frames
// between asking and checking.
class Holder : public Component {
    MD_COMPONENT(Holder, Component)
    Ref<GameObject> target;
    Ref<GameObject> prefab;
    float speed = 1;
    std::vector<std::string> tags;
    // Awakes and starts show whether a hook ran again after a scene switch; ticks counts a delayed
    // call. None of them is described as a field, so scene data cannot set them.
    int awakes = 0, starts = 0, ticks = 0;
    static void describe(ClassBuilder<Holder>& b) {
        b.field("target", &Holder::target)
            .field("prefab", &Holder::prefab)
            .field("speed", &Holder::speed)
            .field("tags", &Holder::tags)
            .op("Tick", &Holder::Tick);
    }
    void Awake() override { ++awakes; }
    void Start() override { ++starts; }
    void Tick() { ++ticks; }
};
MD_REGISTER_COMPONENT(Holder)

// A component that cannot work without its part, nor without a start or an end.
class Needy : public Component {
    MD_COMPONENT(Needy, Component)
    Ref<GameObject> part;
    std::vector<Ref<GameObject>> starts, ends;
    static void describe(ClassBuilder<Needy>& b) {
        // The two checks are separate: part must be given and not null, while problem() looks at
        // the lists together, which no single field rule could do.
        b.requiredField("part", &Needy::part)
            .field("starts", &Needy::starts)
            .field("ends", &Needy::ends)
            .dataCheck(&Needy::problem);
    }
    // An empty result means the data is good; any other text becomes the load error, put after the
    // object's path and the component's name.
    std::string problem() const {
        return starts.empty() && ends.empty() ? "needs a start or an end" : "";
    }
};
MD_REGISTER_COMPONENT(Needy)

class SceneTest : public test::EngineTest {
  protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        useTestAssets("engine/core/assets");
    }
    // Goes through the whole list and returns the first match, or null. Entries can be null, hence
    // the test before path(). Inactive objects are found too, which the check of /Camp/Exit relies
    // on.
    static GameObject* byPath(const std::string& path) {
        for (GameObject* o : Engine::get().objects())
            if (o && o->path() == path) return o;
        return nullptr;
    }
};

TEST_F(SceneTest, LoadsObjectsReferencesAndTemplateCopies) {
    ASSERT_TRUE(Engine::get().loadSceneNow("Arena"));
    EXPECT_EQ(SceneManager::activeSceneName(), "Arena");
    GameObject* exit = byPath("/Camp/Exit");
    ASSERT_NE(exit, nullptr);
    EXPECT_FALSE(exit->activeSelf());
    EXPECT_EQ(exit->transform().position(), Vec3(3, 4, 0));
    auto* h = exit->GetComponent<Holder>();
    EXPECT_EQ(h->target.get(), byPath("/Camp/Sign"));
    EXPECT_EQ(h->speed, 7.0f);
    EXPECT_EQ(h->tags, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(h->awakes, 0) << "an inactive object is not awoken";

    // Each soldier's references point into its own copy, nested template included.
    GameObject* a = byPath("/Soldier A");
    GameObject* b = byPath("/Soldier B");
    // Stops here if either soldier is missing, since both pointers are dereferenced below.
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->tag(), "Enemy");
    EXPECT_EQ(a->layer(), 8);
    EXPECT_EQ(a->GetComponent<Holder>()->speed, 9.0f) << "scene override";
    EXPECT_EQ(b->GetComponent<Holder>()->speed, 1.0f);
    GameObject* gunA = byPath("/Soldier A/Arm/Gun");
    ASSERT_NE(gunA, nullptr);
    EXPECT_EQ(a->GetComponent<Holder>()->target.get(), gunA);
    EXPECT_EQ(gunA->GetComponent<Holder>()->target.get(), byPath("/Soldier A/Arm/Gun/Muzzle"));
    // The same inner path is checked under both soldiers: a reference left on the template or on
    // the other copy would fail for at least one of them.
    EXPECT_EQ(byPath("/Soldier B/Arm/Gun")->GetComponent<Holder>()->target.get(),
              byPath("/Soldier B/Arm/Gun/Muzzle"));
    EXPECT_EQ(byPath("/Soldier A/Arm/Gun/Muzzle")->transform().position(), Vec3(10.5f, 0.25f, 0));
    // A template reference stays a template, and copying it works like any spawn.
    GameObject* proto = a->GetComponent<Holder>()->prefab.get();
    ASSERT_NE(proto, nullptr);
    EXPECT_TRUE(proto->isTemplate());
    GameObject* spawned = Instantiate(proto, Vec3{0, 0, 0});
    EXPECT_EQ(spawned->GetComponent<Holder>()->target.get(),
              spawned->transform().Find("Muzzle")->gameObject());
    EXPECT_EQ(FindGameObjectsWithTag("Weapon").size(), 3u);
}

TEST_F(SceneTest, ABrokenSceneReportsEveryProblemAndKeepsTheCurrentScene) {
    // Gives the failed load something to keep: afterwards both the scene name and its object /Only
    // must still be there.
    ASSERT_TRUE(Engine::get().loadSceneNow("Second"));
    std::string error;
    EXPECT_FALSE(Engine::get().loadSceneNow("Broken", &error));
    EXPECT_EQ(SceneManager::activeSceneName(), "Second");
    EXPECT_NE(byPath("/Only"), nullptr);
    const char* expected[] = {
        "assets/scenes/Broken.json: /Camp/Exit: Holder.speed: expected a number, got a string",
        "assets/scenes/Broken.json: /Camp/Exit: Holder.target: no object at \"/Camp/Nowhere\"",
        "assets/scenes/Broken.json: /Camp/Exit: unknown component \"NoSuchComponent\"",
        "assets/scenes/Broken.json: /Camp/Exit: Holder.colour: unknown field",
        "assets/scenes/Broken.json: /Bad: layer: expected a whole number from 0 to 31, got 40",
        "assets/scenes/Broken.json: /Bad: unknown key \"frobnicate\"",
        "template \"prefabs/Test/Missing\" not found",
        "contains a copy of itself",
    };
    // Each message is looked for anywhere in the one error text, so their order does not matter.
    // One load must report them all, so the loader may not stop at the first problem.
    for (const char* e : expected)
        EXPECT_NE(error.find(e), std::string::npos) << e << "\nin:\n" << error;
    EXPECT_FALSE(Engine::get().loadSceneNow("Unparsable", &error));
    // The position once, then the reason.
    EXPECT_EQ(error.rfind("assets/scenes/Unparsable.json: line 2, column 16: syntax error", 0), 0u)
        << error;
    EXPECT_EQ(error.find("line 2", 40), std::string::npos) << error;
    EXPECT_EQ(error.find("json.exception"), std::string::npos) << error;
    EXPECT_FALSE(Engine::get().loadSceneNow("../etc/passwd", &error));
    EXPECT_FALSE(Engine::get().loadSceneNow("Nope", &error));
    EXPECT_NE(error.find("not found"), std::string::npos);
}

TEST_F(SceneTest, DataAComponentCannotWorkWithoutFailsToLoad) {
    // A template that has everything, for copies that take it away again.
    GameObject* proto = new GameObject("Proto");
    GameObject* part = new GameObject("Part");
    part->transform().SetParent(&proto->transform(), false);
    auto* needy = proto->AddComponent<Needy>();
    // Part satisfies the required field and starts satisfies problem(), so a plain copy loads and
    // each override below can take away exactly one of the two.
    needy->part = part;
    needy->starts.push_back(Ref<GameObject>(part));
    Resources::Add("test/Proto", proto);

    // The objects text goes between the brackets of the scene's object list, and error is the
    // complete expected message.
    struct Case {
        const char* objects;
        const char* error;  // empty: loads
    };
    // "/A" points a field at the object that holds it, which is enough to fill it without a second
    // object. For the template cases, null clears the copied reference and [] replaces the copied
    // list with an empty one.
    const Case cases[] = {
        {R"({"name": "A", "components": [{"type": "Needy", "part": "/A", "ends": ["/A"]}]})", ""},
        {R"({"name": "A", "components": [{"type": "Needy", "ends": ["/A"]}]})",
         "data.json: /A: Needy.part: required, but not given"},
        {R"({"name": "A", "components": [{"type": "Needy", "part": null, "ends": ["/A"]}]})",
         "data.json: /A: Needy.part: required, but not given"},
        {R"({"name": "A", "components": [{"type": "Needy", "part": "/A"}]})",
         "data.json: /A: Needy: needs a start or an end"},
        {R"({"template": "test/Proto"})", ""},
        // The copy is checked with the values it ends up with.
        {R"({"template": "test/Proto", "components": [{"type": "Needy", "part": null}]})",
         "data.json: /Proto: Needy.part: required, but not given"},
        {R"({"template": "test/Proto", "components": [{"type": "Needy", "starts": []}]})",
         "data.json: /Proto: Needy: needs a start or an end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.objects);
        // Fresh for each case: errors is compared as a whole, so text left from the case before
        // would break the next one.
        std::vector<GameObject*> roots;
        std::string errors;
        const bool ok = SceneBuilder::buildSceneFromText(
            std::string(R"({"objects": [)") + c.objects + "]}", "data.json", roots, errors);
        EXPECT_EQ(ok, *c.error == '\0') << errors;
        // Equality, not a search: a case with one fault must give one message and nothing more.
        EXPECT_EQ(errors, c.error);
        // The built trees belong to the test, which has to delete them before the next case.
        for (GameObject* r : roots) SceneBuilder::deleteTree(r);
    }
}

TEST_F(SceneTest, KeptAliveObjectsSurviveLoadsWithTheirStateAndCallsButNoNewHooks) {
    ASSERT_TRUE(Engine::get().loadSceneNow("Second"));
    GameObject* player = Engine::get().createObject("Player");
    GameObject* arm = Engine::get().createObject("Arm", &player->transform());
    auto* h = player->AddComponent<Holder>();
    DontDestroyOnLoad(arm);  // asking for a child keeps the whole tree
    Ref<GameObject> oldObject(byPath("/Only"));
    // Lets Awake and Start run in the old scene, so a second run after the switch would push the
    // counters to 2.
    frames(1);
    h->speed = 5;
    // Due in 30 frames. The switch comes after the first of them, so the call is still pending
    // when the old scene goes.
    h->Invoke("Tick", 0.5f);
    SceneManager::LoadScene("Arena");
    EXPECT_EQ(SceneManager::activeSceneName(), "Second") << "the switch waits for the frame's end";
    frames(1);
    EXPECT_EQ(SceneManager::activeSceneName(), "Arena");
    EXPECT_FALSE(oldObject) << "objects of the old scene are gone";
    ASSERT_TRUE(Ref<Holder>(h));
    EXPECT_EQ(h->speed, 5.0f);
    EXPECT_EQ(byPath("/Player/Arm"), arm);
    // With the frame of the switch that makes 41, past the 30 the call needs.
    frames(40);
    EXPECT_EQ(h->ticks, 1) << "pending calls of kept objects still arrive";
    EXPECT_EQ(h->awakes, 1);
    EXPECT_EQ(h->starts, 1);
}

TEST_F(SceneTest, BackgroundLoadReportsProgressThenSwitches) {
    ASSERT_TRUE(Engine::get().loadSceneNow("Second"));
    auto op = SceneManager::LoadSceneAsync("Arena");
    std::vector<float> seen;
    // The limit of five keeps a load that never finishes from hanging the test. Progress is read
    // after each frame, the finishing one included.
    for (int i = 0; i < 5 && !op->isDone; ++i) {
        frames(1);
        seen.push_back(op->progress);
    }
    EXPECT_TRUE(op->isDone);
    // Three values mean three frames: two of loading, then the switch, which brings progress to 1
    // and isDone to true.
    EXPECT_EQ(seen, (std::vector<float>{0.45f, 0.9f, 1.0f}));
    EXPECT_EQ(SceneManager::activeSceneName(), "Arena");
    auto bad = SceneManager::LoadSceneAsync("Broken");
    frames(3);
    // A failed load counts as done as well, so whoever waits on isDone must also look at error.
    EXPECT_TRUE(bad->isDone);
    EXPECT_FALSE(bad->error.empty());
    EXPECT_EQ(SceneManager::activeSceneName(), "Arena");
}

TEST_F(SceneTest, DestroyingAParentTakesItsChildrenAndHandlesGoEmpty) {
    GameObject* parent = Engine::get().createObject("P");
    parent->setTag("Enemy");
    GameObject* child = Engine::get().createObject("C", &parent->transform());
    Ref<GameObject> parentRef(parent), childRef(child);
    // A handle to a component of the child, two steps away from the object that is destroyed.
    Ref<Holder> comp(child->AddComponent<Holder>());
    Destroy(parent);
    // Until the end of the frame the object is still there and still found by its tag.
    EXPECT_EQ(FindWithTag("Enemy"), parent);
    frames(1);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(comp);
    EXPECT_EQ(FindWithTag("Enemy"), nullptr);

    GameObject* later = Engine::get().createObject("Later");
    Ref<GameObject> laterRef(later);
    Destroy(later, 0.5f);
    // Half a second is 30 frames: after 29 the object must still be there, and after 31 it must be
    // gone.
    frames(29);
    EXPECT_TRUE(laterRef);
    frames(2);
    EXPECT_FALSE(laterRef);
    // A slot reused by a new object does not revive an old handle.
    for (int i = 0; i < 10; ++i) Engine::get().createObject("Fresh");
    EXPECT_FALSE(parentRef);
}

// A handle names one object, not a slot: the object that takes a destroyed one's slot is another
// object to every comparison, and to a hashed set (a "still the same target?" check, a set of
// enemies already hit).
TEST_F(SceneTest, AHandleToTheSlotsNextObjectIsNotEqualToTheOldOne) {
    GameObject* first = Engine::get().createObject("First");
    const Ref<GameObject> old(first);
    Destroy(first);
    frames(1);
    GameObject* next = Engine::get().createObject("Next");
    const Ref<GameObject> fresh(next);
    // The comparisons below mean something only if both handles share a slot, so the test stops
    // when they do not.
    ASSERT_EQ(fresh.rawIndex(), old.rawIndex())
        << "the slot was not reused; the case shows nothing";
    EXPECT_FALSE(fresh == old);
    EXPECT_FALSE(old == fresh);
    // A handle whose object is gone compares equal to null, although it still holds its old slot
    // index.
    EXPECT_TRUE(old == nullptr);
    EXPECT_TRUE(fresh == Ref<GameObject>(next));
    // The slot index is the same in both, so the hash has to take in more than the index for these
    // to differ.
    EXPECT_NE(std::hash<Ref<GameObject>>{}(fresh), std::hash<Ref<GameObject>>{}(old));
}

TEST_F(SceneTest, FindByTagSeesActiveObjectsOnlyInSceneOrder) {
    GameObject* a = Engine::get().createObject("A");
    GameObject* b = Engine::get().createObject("B");
    GameObject* c = Engine::get().createObject("C");
    for (GameObject* o : {a, b, c}) o->setTag("Enemy");
    b->SetActive(false);
    EXPECT_EQ(FindGameObjectsWithTag("Enemy"), (std::vector<GameObject*>{a, c}));
    // Changing the tag takes effect at once, with no frame in between. With a retagged and b
    // inactive, c is the first match left.
    a->setTag("Untagged");
    EXPECT_EQ(FindWithTag("Enemy"), c);
}

TEST_F(SceneTest, TheStateDumpListsObjectsAndFields) {
    ASSERT_TRUE(Engine::get().loadSceneNow("Arena"));
    frames(2);
    Json dump = dumpState();
    EXPECT_EQ(dump["scene"], "Arena");
    EXPECT_EQ(dump["frame"], 2);
    const Json* exit = nullptr;
    // By reference, because exit points into dump and is used after the loop.
    for (const Json& o : dump["objects"])
        if (o["path"] == "/Camp/Exit") exit = &o;
    ASSERT_NE(exit, nullptr);
    // Inactive objects are listed as well, marked by this flag.
    EXPECT_EQ((*exit)["active"], false);
    EXPECT_EQ((*exit)["position"], Json::array({3, 4, 0}));
    const Json& holder = (*exit)["components"][0];
    EXPECT_EQ(holder["type"], "Holder");
    // A reference is dumped as the path of its object, so the dump can be read and compared
    // without pointers.
    EXPECT_EQ(holder["target"], "/Camp/Sign");
    EXPECT_EQ(holder["speed"], 7);
}

}  // namespace
}  // namespace md
