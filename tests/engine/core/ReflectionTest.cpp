// A component that keeps its designer values in a described struct it derives from: the struct's
// fields are the component's own to scene data, copies and the state dump.
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/StateDump.h"
#include "support/EngineTest.h"

namespace md {
namespace {

// Sends one component's data through the whole chain and looks at it on the far side. JSON text
// becomes an object tree, the tree is registered as a template, a copy is made of it, and the
// copy's values are read both directly and through the state dump. The struct and the component
// each describe their own fields, and the component's description pulls in the struct's. A second
// build with a wrong value checks how the error names the field.
struct LauncherDef {
    float reach = 1;
    Ref<GameObject> muzzle;
    static void describe(StructBuilder<LauncherDef>& b) {
        b.field("reach", &LauncherDef::reach).field("muzzle", &LauncherDef::muzzle);
    }
};

class Launcher : public Component, public LauncherDef {
    MD_COMPONENT(Launcher, Component)
    int shots = 0;
    static void describe(ClassBuilder<Launcher>& b) {
        // Taking in the struct this way puts its keys on the same level as shots: the JSON has
        // reach and muzzle directly in the component, with no nested object.
        b.part<LauncherDef>().field("shots", &Launcher::shots);
    }
};
MD_REGISTER_COMPONENT(Launcher)

class ReflectionTest : public test::EngineTest {};

// Wraps the component JSON in a scene with one object, Launcher, and a child, Muzzle, for
// references to point at. On failure it returns false and the reasons are in errors.
bool build(const std::string& components, std::vector<GameObject*>& roots, std::string& errors) {
    const std::string text = R"({"objects": [{"name": "Launcher", "components": [)" + components +
                             R"(], "children": [{"name": "Muzzle"}]}]})";
    return SceneBuilder::buildSceneFromText(text, "inline.json", roots, errors);
}

TEST_F(ReflectionTest, ADefPartsFieldsLoadCopyAndDumpAsTheComponentsOwn) {
    std::vector<GameObject*> roots;
    std::string errors;
    ASSERT_TRUE(
        build(R"({"type": "Launcher", "reach": 3, "muzzle": "Muzzle", "shots": 2})", roots, errors))
        << errors;
    ASSERT_EQ(roots.size(), 1u);
    Resources::Add("prefabs/Test/Launcher", roots[0]);
    GameObject* copy = Instantiate(Resources::Load("prefabs/Test/Launcher"), Vec3{0, 0, 0});
    auto* l = copy->GetComponent<Launcher>();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->reach, 3.0f);
    EXPECT_EQ(l->shots, 2);
    EXPECT_EQ(l->muzzle.get(), copy->transform().Find("Muzzle")->gameObject())
        << "a reference in the part points into the copy, not into the template";

    Json dump = dumpState();
    const Json* launcher = nullptr;
    // The loop must go by reference: launcher keeps an address inside dump and is read after the
    // loop ends.
    for (const Json& o : dump["objects"])
        if (o["path"] == "/Launcher") launcher = &o["components"][0];
    ASSERT_NE(launcher, nullptr);
    EXPECT_EQ((*launcher)["reach"], 3);
    EXPECT_EQ((*launcher)["muzzle"], "/Launcher/Muzzle");
    EXPECT_EQ((*launcher)["shots"], 2);

    // A wrong value in the part is named like any other field.
    std::vector<GameObject*> bad;
    // The expected text names the component, Launcher, and not the struct that declares reach.
    EXPECT_FALSE(build(R"({"type": "Launcher", "reach": "far"})", bad, errors));
    EXPECT_NE(errors.find("Launcher.reach: expected a number, got a string"), std::string::npos)
        << errors;
}

}  // namespace
}  // namespace md
