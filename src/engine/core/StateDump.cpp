/*
 * Turns the running world into one JSON value, which is then either hashed or written to disk.
 * Both routes start from dumpState, so equal dumps give equal hashes. References between objects
 * are written as paths, because memory addresses would differ from run to run.
 */
#include "engine/core/StateDump.h"

#include "engine/core/Engine.h"
#include "engine/core/Files.h"

namespace md {
namespace {

class PathDump final : public DumpContext {
  public:
    Json objectRef(const GameObject* o) override {
        if (!o) return Json();
        if (o->isTemplate()) {
            // The template path is read from the topmost object, so climb there first; an object
            // further down also gets its own path, which tells it from its root.
            const GameObject* root = o;
            while (root->transform().parent()) root = root->transform().parent()->gameObject();
            Json j = Json::object();
            j["template"] = root->templatePath();
            if (root != o) j["path"] = o->path();
            return j;
        }
        return o->path();
    }
};

}  // namespace

Json dumpState() {
    Engine& e = Engine::get();
    PathDump ctx;
    Json root = Json::object();
    root["scene"] = e.activeSceneName();
    root["frame"] = e.frameCount();
    Json objects = Json::array();
    for (const GameObject* o : e.objects()) {
        if (!o) continue;
        Json j = Json::object();
        j["path"] = o->path();
        j["tag"] = o->tag();
        j["layer"] = o->layer();
        j["active"] = o->activeInHierarchy();
        j["activeSelf"] = o->activeSelf();
        if (o->isPersistent()) j["keptAcrossLoads"] = true;
        j["position"] = Codec<Vec3>::dump(o->transform().position(), ctx);
        j["rotation"] = detail::floatJson(o->transform().rotation());
        Json comps = Json::array();
        for (const auto& c : o->components()) {
            Json cj = Json::object();
            cj["type"] = c->classInfo().name;
            cj["enabled"] = c->enabled();
            // Fields share one JSON object with "type" and "enabled", so a field must not use
            // either name.
            for (const auto& f : c->classInfo().fields) cj[f->name] = f->dump(c.get(), ctx);
            comps.push_back(std::move(cj));
        }
        j["components"] = std::move(comps);
        objects.push_back(std::move(j));
    }
    root["objects"] = std::move(objects);
    return root;
}

std::uint64_t stateHash() {
    const std::string text = dumpState().dump();
    std::uint64_t h = 1469598103934665603ull;
    // Reading bytes as unsigned keeps values above 127 from being sign-extended before the xor.
    // The multiplication wraps modulo 2^64, and mixing byte by byte makes the order of the text
    // count.
    for (unsigned char ch : text) {
        h ^= ch;
        h *= 1099511628211ull;
    }
    return h;
}

bool writeStateDump(const std::string& path, std::string* error) {
    return files::writeAtomic(path, dumpState().dump(2) + "\n", error);
}

}  // namespace md
