// A scene entered again is built from the copy kept of its first reading, not from its file: the
// copy must be exactly what the file builds (every object, component and field, the references
// between objects pointing into the new trees, not into the kept ones), and each entry a copy
// of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/SceneLoader.h"
#include "support/EngineTest.h"

namespace md {
namespace {

// Dumps dormant trees with their fields. A reference names the object's path and whether it
// lies inside the trees dumped, so a reference left pointing at another copy shows.
class ForestDump final : public DumpContext {
  public:
    explicit ForestDump(const std::vector<GameObject*>& roots) : roots_(roots) {}

    Json objectRef(const GameObject* o) override {
        if (!o) return Json();
        const GameObject* root = o;
        while (root->transform().parent()) root = root->transform().parent()->gameObject();
        Json j = Json::object();
        if (root->isTemplate()) {
            j["template"] = root->templatePath();
        } else {
            j["inside"] = std::find(roots_.begin(), roots_.end(), root) != roots_.end();
        }
        j["path"] = o->path();
        return j;
    }

    Json dump() {
        Json all = Json::array();
        for (const GameObject* r : roots_) all.push_back(tree(*r));
        return all;
    }

  private:
    Json tree(const GameObject& o) {
        Json j = Json::object();
        j["name"] = o.name;
        j["tag"] = o.tag();
        j["layer"] = o.layer();
        j["activeSelf"] = o.activeSelf();
        j["template"] = o.templatePath();
        j["position"] = Codec<Vec3>::dump(o.transform().localPosition(), *this);
        j["rotation"] = detail::floatJson(o.transform().localRotation());
        j["scale"] = Codec<Vec3>::dump(o.transform().localScale(), *this);
        Json comps = Json::array();
        for (const auto& c : o.components()) {
            Json cj = Json::object();
            cj["type"] = c->classInfo().name;
            cj["enabled"] = c->enabled();
            for (const auto& f : c->classInfo().fields) cj[f->name] = f->dump(c.get(), *this);
            comps.push_back(std::move(cj));
        }
        j["components"] = std::move(comps);
        Json children = Json::array();
        for (const Transform* t : o.transform().children())
            children.push_back(tree(*t->gameObject()));
        j["children"] = std::move(children);
        return j;
    }

    const std::vector<GameObject*>& roots_;
};

Json build(const char* scene, std::vector<GameObject*>& roots) {
    std::string errors;
    EXPECT_TRUE(SceneBuilder::buildScene(scene, roots, errors)) << errors;
    return ForestDump(roots).dump();
}

void free(std::vector<GameObject*>& roots) {
    for (GameObject* r : roots) SceneBuilder::deleteTree(r);
    roots.clear();
}

class SceneCopyTest : public test::EngineTest {};

TEST_F(SceneCopyTest, ASceneReadAgainIsExactlyWhatItsFileBuilds) {
    for (const char* scene :
         {"0", "1", "3", "4", "8", "13", "Story End", "Title Scene", "Raid Depth 1", "Endless 1"}) {
        SCOPED_TRACE(scene);
        Resources::clear();  // the first reading below comes from the file
        std::vector<GameObject*> first, again, third;
        const Json fromFile = build(scene, first);
        const Json copy = build(scene, again);
        ASSERT_FALSE(again.empty());
        EXPECT_NE(first.front(), again.front());
        EXPECT_EQ(fromFile.size(), copy.size());
        EXPECT_TRUE(fromFile == copy) << "the copy differs from the file's scene";
        // What one entry does to its objects stays in it.
        again.front()->name = "Renamed";
        again.front()->transform().setLocalPosition({1000, 1000, 0});
        EXPECT_TRUE(build(scene, third) == fromFile);
        free(first);
        free(again);
        free(third);
    }
}

}  // namespace
}  // namespace md
