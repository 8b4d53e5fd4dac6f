/*
 * Turns JSON scene and template files into trees of dormant game objects, and hands out copies of
 * them. A file is read in steps: the text is parsed, a reader builds the objects and components,
 * then sets their fields, then runs the data checks, and an error at any step throws the whole
 * tree away. A "template" key inside a file loads another file through the same steps and copies
 * the finished tree in. Finished templates and recent scenes stay in two process-wide caches, and
 * copying a tree redirects the references inside it to the new objects. Clearing the templates
 * also clears the kept scenes, because those may point at template objects.
 */
#include "engine/core/SceneLoader.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <unordered_map>

#include "engine/core/Files.h"
#include "engine/core/JsonParse.h"
#include "engine/core/Log.h"

namespace md {

// Scene and template files are small; anything bigger is a mistake, not data.
static constexpr std::size_t kMaxDataFile = 16u << 20;
// Objects inside objects, templates' trees included. Real scenes nest a handful of levels; the
// bound keeps every walk over a tree (loading, copying, activating, dumping) within the stack.
static constexpr int kMaxObjectDepth = 256;

namespace Assets {
namespace {
std::string& rootStorage() {
    // The environment is read once, on the first call. A variable that is set but empty counts as
    // unset, so the root then falls back to the source tree.
    static std::string root = [] {
        if (const char* e = std::getenv("MD_ASSETS_DIR"); e && *e) return std::string(e);
        return std::string(MD_SOURCE_DIR) + "/assets";
    }();
    return root;
}
}  // namespace

const std::string& root() {
    return rootStorage();
}
// Affects later lookups only: templates and scenes already in the caches stay as they were read.
void setRoot(std::string path) {
    rootStorage() = std::move(path);
}

namespace {
std::string& overlayStorage() {
    static std::string overlay;
    return overlay;
}
}  // namespace

const std::string& overlay() {
    return overlayStorage();
}
void setOverlay(std::string path) {
    overlayStorage() = std::move(path);
}

// The overlay is tried file by file, so it may hold just a few replacements. The path under the
// root comes back without a check that it exists, which is why callers test it themselves.
std::string find(const std::string& relative) {
    if (!overlay().empty()) {
        std::string inOverlay = overlay() + "/" + relative;
        if (files::exists(inOverlay)) return inOverlay;
    }
    return root() + "/" + relative;
}

// Shortens a path for messages: with the root "/game/assets", "/game/assets/scenes/Camp.json"
// becomes "assets/scenes/Camp.json". A path that does not begin with the root, such as one from an
// overlay elsewhere, is returned whole.
std::string displayName(const std::string& fullPath) {
    const std::string& r = root();
    if (fullPath.compare(0, r.size(), r) == 0) {
        std::string rest = fullPath.substr(r.size());
        while (!rest.empty() && rest.front() == '/') rest.erase(0, 1);
        return "assets/" + rest;
    }
    return fullPath;
}
// Comments are allowed in the data. On failure the message starts with shownName, so callers can
// pass it on without adding the file.
bool parseJsonText(const std::string& text, const std::string& shownName, Json& out,
                   std::string& error) {
    JsonParseOptions options;
    options.comments = true;
    std::string why;
    if (parseJson(text, out, why, options)) return true;
    error = shownName + ": " + why;
    return false;
}
}  // namespace Assets

namespace {

struct EngineAccessors;

// Levels of the tree, counting root: 1 for an object without children.
int heightOf(const GameObject& root) {
    int below = 0;
    for (Transform* c : root.transform().children())
        below = std::max(below, heightOf(*c->gameObject()));
    return below + 1;
}

// Marks a whole tree.
void forTree(GameObject* root, const std::function<void(GameObject*)>& fn) {
    // The parent is visited before its children, and the child list is read only after fn has run
    // on the parent.
    fn(root);
    for (Transform* c : root->transform().children()) forTree(c->gameObject(), fn);
}

// Keeps a name from data inside its asset folder: no absolute paths, backslashes, NUL characters,
// or "." and ".." segments. Empty segments fail too, so "a//b" is refused, but a folder may end in
// one slash.
bool validResourcePath(std::string_view path, bool folder) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find('\0') != std::string_view::npos)
        return false;
    std::size_t start = 0;
    // The bound is inclusive so that a trailing slash is seen as one last empty segment. For
    // "a/b/" the third round starts at 4, the length of the path, finds an empty segment, and
    // passes only when folder is set.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view seg = path.substr(start, end - start);
        if (seg == "." || seg == "..") return false;
        if (seg.empty() && !(folder && end == path.size())) return false;
        start = end + 1;
    }
    return true;
}

// The loaded trees are owned here. A failure keeps its message, so a broken file is not read again
// on each request, and loading holds the paths of the reads now in progress, one inside the other.
// The transparent comparison lets a string_view be looked up without building a string.
struct TemplateCache {
    std::map<std::string, GameObject*, std::less<>> loaded;
    std::map<std::string, std::string, std::less<>> failed;
    std::set<std::string, std::less<>> loading;
};

TemplateCache& cache() {
    // Allocated once and not deleted, so no tree is torn down during static destruction at exit.
    // Resources::clear is what empties it.
    static auto* c = new TemplateCache();
    return *c;
}

}  // namespace

// Friend of GameObject: sets the engine-only fields while data is read.
class SceneBuilderImpl;

// These helpers write the fields directly and run no checks, so the caller must keep the tree
// consistent.
struct EngineAccess {
    // An empty path leaves the stored one alone. That lets a walk mark every object of a template
    // and a second call give the path to its root.
    static void setDormantTemplate(GameObject* o, bool isTemplate, const std::string& path) {
        o->dormant_ = true;
        o->template_ = isTemplate;
        if (!path.empty()) o->templatePath_ = path;
    }
    static void setTagRaw(GameObject* o, std::string tag) { o->tag_ = std::move(tag); }
    static void setActiveRaw(GameObject* o, bool a) { o->activeSelf_ = a; }
    static void setLayerRaw(GameObject* o, int l) { o->layer_ = l; }
    // Links both directions but does not unlink an earlier parent, so the child must not have one
    // yet. Children keep the order in which they are attached.
    static void attach(GameObject* child, GameObject* parent) {
        child->transform_.parent_ = &parent->transform_;
        parent->transform_.children_.push_back(&child->transform_);
    }
    // The object owns the component from here on.
    static void addComponentRaw(GameObject* o, Component* c) {
        c->gameObject_ = o;
        o->components_.emplace_back(c);
    }
    static void setEnabledRaw(Component* c, bool e) { c->enabled_ = e; }
    using CloneMap = std::vector<std::pair<Object*, Object*>>;
    // Copies depth first and records each original with its copy, for objects and components
    // alike. Reference fields are not redirected here: the caller must sort the map and remap the
    // components in withRefs once everything is copied, since a field may point at an object
    // copied later.
    static GameObject* cloneObject(const GameObject& src, CloneMap& map,
                                   std::vector<Component*>& withRefs) {
        auto* o = new GameObject(std::string());
        o->copyShellFrom(src);
        // The original serves only as a lookup key; the const_cast is there to fit the pair's
        // type, and nothing is written through it here.
        map.emplace_back(const_cast<GameObject*>(&src), o);
        for (const auto& c : src.components_) {
            const ClassInfo& info = c->classInfo();
            Component* copy = info.clone(*c);
            copy->gameObject_ = o;
            o->components_.emplace_back(copy);
            map.emplace_back(c.get(), copy);
            if (info.hasRefFields) withRefs.push_back(copy);
        }
        for (Transform* child : src.transform_.children_) {
            GameObject* cc = cloneObject(*child->owner_, map, withRefs);
            attach(cc, o);
        }
        return o;
    }
};

namespace {

// The originals of a copied tree, sorted, each with its copy.
class MapRemapper final : public Remapper {
  public:
    // Keeps a reference to the map, which must already be sorted by original and must outlive the
    // remapper.
    explicit MapRemapper(const EngineAccess::CloneMap& m) : map_(m) {}
    // An object outside the copied set comes back unchanged, so a reference to a template or to
    // another tree still points where it did. Null is not in the map either and stays null.
    Object* map(Object* original) const override {
        auto it = std::lower_bound(map_.begin(), map_.end(), original,
                                   [](const auto& e, Object* o) { return e.first < o; });
        return it != map_.end() && it->first == original ? it->second : original;
    }

  private:
    const EngineAccess::CloneMap& map_;
};

// Reads one file's objects: pass one builds the objects and their components, pass two sets the
// fields (so that a field may refer to any object of the file).
class DataReader final : public LoadContext {
  public:
    explicit DataReader(std::string file) : file_(std::move(file)) {}

    // The reader has no destructor that frees these trees, so its user must either take them over
    // or call discard.
    std::vector<GameObject*> roots;
    // Reading goes on after an error where it can, so one attempt reports many problems. A single
    // entry is enough for the callers to reject the file.
    std::vector<std::string> errors;

    // depth counts the object itself: 1 for a root.
    GameObject* build(const Json& def, GameObject* parent, int depth = 1) {
        // A null result means the error is already recorded and nothing was attached, so callers
        // may ignore it and go on with the next object.
        if (!def.is_object()) {
            error(parent, "expected an object, got " + jsonKindName(def));
            return nullptr;
        }
        GameObject* o = nullptr;
        bool fromTemplate = false;
        if (auto it = def.find("template"); it != def.end()) {
            if (!it->is_string()) {
                error(parent, "template: expected a resource path, got " + jsonKindName(*it));
                return nullptr;
            }
            std::string why;
            // This may read another file with a reader of its own. That template is complete,
            // fields included, before it is copied, so the keys read below override finished
            // values.
            GameObject* proto = Resources::LoadOrError(it->get<std::string>(), why);
            if (!proto) {
                error(parent, why);
                return nullptr;
            }
            // The copy's root takes the place of this object, hence the minus one. At depth 250 a
            // template 7 levels high reaches 249 + 7 = 256 and fits, while one 8 levels high
            // reaches 257 and is refused.
            if (depth - 1 + heightOf(*proto) > kMaxObjectDepth) {
                error(parent, "template \"" + it->get<std::string>() +
                                  "\" here nests objects deeper than " +
                                  std::to_string(kMaxObjectDepth) + " levels");
                return nullptr;
            }
            o = SceneBuilder::cloneTree(*proto);
            fromTemplate = true;
        } else {
            o = new GameObject("GameObject");
        }
        // Clears the template mark on this object, since a copy placed in a file is not itself the
        // template. Any stored template path is kept.
        EngineAccess::setDormantTemplate(o, false, "");
        if (parent)
            EngineAccess::attach(o, parent);
        else
            roots.push_back(o);

        // The name first, so that every message about this object names it.
        if (auto it = def.find("name"); it != def.end()) {
            if (it->is_string())
                o->name = it->get<std::string>();
            else
                error(o, "name: expected a string, got " + jsonKindName(*it));
        }
        for (auto it = def.begin(); it != def.end(); ++it) {
            const std::string& key = it.key();
            const Json& v = it.value();
            // These four are handled outside the loop because their order matters: the template
            // makes the object, the name serves the messages, and components and children come
            // after the object's own values.
            if (key == "template" || key == "components" || key == "children" || key == "name")
                continue;
            if (key == "tag") {
                if (v.is_string())
                    EngineAccess::setTagRaw(o, v.get<std::string>());
                else
                    error(o, "tag: expected a string, got " + jsonKindName(v));
            } else if (key == "layer") {
                // The range is tested as long long before the value is narrowed to int, so a huge
                // number cannot wrap into the valid range.
                if (v.is_number_integer() && v.get<long long>() >= 0 && v.get<long long>() <= 31)
                    EngineAccess::setLayerRaw(o, v.get<int>());
                else
                    error(o, "layer: expected a whole number from 0 to 31, got " + v.dump());
            } else if (key == "active") {
                if (v.is_boolean())
                    EngineAccess::setActiveRaw(o, v.get<bool>());
                else
                    error(o, "active: expected a boolean, got " + jsonKindName(v));
            } else if (key == "transform") {
                readTransform(o, v);
            } else {
                error(o, "unknown key \"" + key + "\"");
            }
        }
        if (auto it = def.find("components"); it != def.end()) {
            if (!it->is_array()) {
                error(o, "components: expected an array, got " + jsonKindName(*it));
            } else {
                for (const Json& cdef : *it) readComponent(o, cdef, fromTemplate);
            }
        }
        if (auto it = def.find("children"); it != def.end()) {
            if (!it->is_array()) {
                error(o, "children: expected an array, got " + jsonKindName(*it));
            } else if (!it->empty() && depth >= kMaxObjectDepth) {
                error(o,
                      "children nested deeper than " + std::to_string(kMaxObjectDepth) + " levels");
            } else {
                // For a template copy these children are added after the ones it already has; a
                // child is not matched to an existing one by name.
                for (const Json& child : *it) build(child, o, depth + 1);
            }
        }
        return o;
    }

    // Must run after every build call for the file, so that a path can name an object that appears
    // later in it. Only keys present in the data are set, which leaves a template copy's other
    // fields with their copied values.
    void setFields() {
        for (const Pending& p : pending_) {
            // Relative object paths are resolved from the object that holds the component being
            // filled.
            self_ = p.object;
            const ClassInfo& info = p.component->classInfo();
            for (auto it = p.def->begin(); it != p.def->end(); ++it) {
                // Both were already used by readComponent and are not fields of the class.
                if (it.key() == "type" || it.key() == "enabled") continue;
                const FieldOf<Component>* field = info.findField(it.key());
                if (!field) {
                    error(p.object, info.name + "." + it.key() + ": unknown field");
                    continue;
                }
                std::string why;
                if (!field->load(p.component, it.value(), *this, why))
                    error(p.object, info.name + "." + it.key() + ": " + why);
            }
        }
        self_ = nullptr;
    }

    // What no single field can say: required fields left unset, and each class's own checks of
    // its data. Run over the finished trees, so that a copy of a template is checked with the
    // values it ends up with.
    void checkData() {
        for (GameObject* root : roots)
            forTree(root, [&](GameObject* o) {
                for (const auto& c : o->components()) {
                    const ClassInfo& info = c->classInfo();
                    for (const auto& f : info.fields)
                        if (f->required && !f->isSet(c.get()))
                            error(o, info.name + "." + f->name + ": required, but not given");
                    for (const auto& check : info.dataChecks)
                        if (std::string problem = check(*c); !problem.empty())
                            error(o, info.name + ": " + problem);
                }
            });
    }

    // Accepts {"template": "path"}, with no other key, for a template itself rather than a copy,
    // "/Root/Child" for a path from a root of this file, or a path relative to the object being
    // filled. Null is returned with err set.
    GameObject* resolveObject(const Json& value, std::string& err) override {
        if (value.is_object()) {
            auto it = value.find("template");
            if (it == value.end() || !it->is_string() || value.size() != 1) {
                err = "expected {\"template\": \"resource path\"}, got " + value.dump();
                return nullptr;
            }
            return Resources::LoadOrError(it->get<std::string>(), err);
        }
        if (!value.is_string()) {
            err = "expected an object path or {\"template\": ...}, got " + jsonKindName(value);
            return nullptr;
        }
        const std::string path = value.get<std::string>();
        GameObject* at = nullptr;
        std::size_t pos = 0;
        if (!path.empty() && path[0] == '/') {
            // For "/Camp/Exit" the second slash is at 5, so the name is the 4 characters "Camp"
            // and the walk goes on at 6. For "/Camp" there is no second slash, pos becomes the
            // path's length, and the loop below does not run.
            std::size_t end = path.find('/', 1);
            std::string first =
                path.substr(1, end == std::string::npos ? std::string::npos : end - 1);
            // Root names need not be unique; the first one in file order wins.
            for (GameObject* r : roots)
                if (r->name == first) {
                    at = r;
                    break;
                }
            if (!at) return err = "no object at \"" + path + "\"", nullptr;
            pos = end == std::string::npos ? path.size() : end + 1;
        } else {
            at = self_;
        }
        while (at && pos < path.size()) {
            std::size_t end = path.find('/', pos);
            if (end == std::string::npos) end = path.size();
            std::string seg = path.substr(pos, end - pos);
            pos = end + 1;
            // Doubled or trailing slashes and "." stay on the current object, so "." alone means
            // the object that holds the field.
            if (seg.empty() || seg == ".") continue;
            if (seg == "..") {
                // Going above a root gives null, which ends the loop and is reported as a missing
                // object. From a child of Camp, "../Exit" goes up to Camp and then down to its
                // child Exit.
                Transform* p = at->transform().parent();
                at = p ? p->gameObject() : nullptr;
            } else {
                Transform* c = at->transform().Find(seg);
                at = c ? c->gameObject() : nullptr;
            }
        }
        if (!at) err = "no object at \"" + path + "\"";
        return at;
    }

    // Afterwards the pending entries point at deleted objects, so setFields must not run again on
    // this reader.
    void discard() {
        for (GameObject* r : roots) SceneBuilder::deleteTree(r);
        roots.clear();
    }

    std::string joinedErrors() const {
        std::string out;
        for (const auto& e : errors) {
            if (!out.empty()) out += '\n';
            out += e;
        }
        return out;
    }

  private:
    // A component waiting for its fields. The pointers are borrowed: the JSON document and the
    // object trees must both stay alive until setFields has finished.
    struct Pending {
        Component* component;
        const Json* def;
        GameObject* object;
    };

    // A problem with a root that could not be created has no object to name, and is shown at "/".
    void error(GameObject* at, const std::string& what) {
        errors.push_back(file_ + ": " + (at ? at->path() : std::string("/")) + ": " + what);
    }

    // Sets only the keys that are given, so a template copy keeps the rest of its transform. A bad
    // value is reported and leaves that part unchanged.
    void readTransform(GameObject* o, const Json& v) {
        if (!v.is_object()) {
            error(o, "transform: expected an object, got " + jsonKindName(v));
            return;
        }
        Transform& t = o->transform();
        for (auto it = v.begin(); it != v.end(); ++it) {
            std::string why;
            if (it.key() == "position") {
                float p[3] = {0, 0, 0};
                if (loadFloats(it.value(), p, 2, 3, why))
                    t.setLocalPosition({p[0], p[1], p[2]});
                else
                    error(o, "transform.position: " + why);
            } else if (it.key() == "rotation") {
                float degrees = 0;
                if (Codec<float>::load(degrees, it.value(), *this, why))
                    t.setLocalRotation(degrees);
                else
                    error(o, "transform.rotation: " + why);
            } else if (it.key() == "scale") {
                // Starts at ones, the neutral value for a scale, where position starts at zeros.
                float s[3] = {1, 1, 1};
                if (loadFloats(it.value(), s, 2, 3, why))
                    t.setLocalScale({s[0], s[1], s[2]});
                else
                    error(o, "transform.scale: " + why);
            } else {
                error(o, "transform: unknown key \"" + it.key() + "\"");
            }
        }
    }

    // On a template copy, an entry changes the first component of exactly that class and adds one
    // only if there is none. Two entries of one type therefore both land on the same component
    // there, while on a plain object each entry adds its own.
    void readComponent(GameObject* o, const Json& cdef, bool patchExisting) {
        if (!cdef.is_object()) {
            error(o, "components: expected an object, got " + jsonKindName(cdef));
            return;
        }
        auto t = cdef.find("type");
        if (t == cdef.end() || !t->is_string()) {
            error(o, "components: each component needs a \"type\"");
            return;
        }
        const std::string type = t->get<std::string>();
        const ClassInfo* cls = findClass(type);
        if (!cls) {
            error(o, "unknown component \"" + type + "\"");
            return;
        }
        Component* c = nullptr;
        if (patchExisting)
            for (const auto& existing : o->components())
                if (&existing->classInfo() == cls) {
                    c = existing.get();
                    break;
                }
        if (!c) {
            // Tested only after the search for an existing component, so a class that cannot be
            // created alone can still be patched on a template copy.
            if (!cls->create) {
                error(o, type + " cannot be placed on an object by itself");
                return;
            }
            c = cls->create();
            EngineAccess::addComponentRaw(o, c);
        }
        if (auto e = cdef.find("enabled"); e != cdef.end()) {
            if (e->is_boolean())
                EngineAccess::setEnabledRaw(c, e->get<bool>());
            else
                error(o, type + ".enabled: expected a boolean, got " + jsonKindName(*e));
        }
        // The fields wait for setFields, because the objects they refer to may not exist yet.
        pending_.push_back({c, &cdef, o});
    }

    std::string file_;
    std::vector<Pending> pending_;
    GameObject* self_ = nullptr;
};

bool readFileText(const std::string& path, std::string& text, std::string& error) {
    std::string why;
    auto bytes = files::read(path, kMaxDataFile, &why);
    if (!bytes) {
        error = Assets::displayName(path) + ": " + why;
        return false;
    }
    text = std::move(*bytes);
    return true;
}

}  // namespace

// On success roots is replaced and the caller owns the dormant trees. On failure roots is left
// alone, everything built is deleted, and errors holds one line per problem.
bool SceneBuilder::buildSceneFromText(const std::string& text, const std::string& fileName,
                                      std::vector<GameObject*>& roots, std::string& errors) {
    Json doc;
    if (!Assets::parseJsonText(text, fileName, doc, errors)) return false;
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
        errors = fileName + ": expected {\"objects\": [...]}";
        return false;
    }
    // A misspelled top-level key is an error, so it cannot be overlooked.
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "objects") {
            errors = fileName + ": unknown key \"" + it.key() + "\"";
            return false;
        }
    DataReader reader(fileName);
    for (const Json& def : doc["objects"]) reader.build(def, nullptr);
    reader.setFields();
    // Checked only when all fields loaded; otherwise a required field whose value was rejected
    // could be reported a second time as not given.
    if (reader.errors.empty()) reader.checkData();
    if (!reader.errors.empty()) {
        errors = reader.joinedErrors();
        reader.discard();
        return false;
    }
    roots = std::move(reader.roots);
    return true;
}

namespace {

// The copies of several trees at once, so that a reference from one tree into another (a
// scene's "/Camp/Exit") points into the copies too.
std::vector<GameObject*> cloneForest(const std::vector<GameObject*>& originals) {
    EngineAccess::CloneMap map;
    std::vector<Component*> withRefs;
    std::vector<GameObject*> copies;
    copies.reserve(originals.size());
    for (const GameObject* o : originals)
        copies.push_back(EngineAccess::cloneObject(*o, map, withRefs));
    // The sort has to wait until all trees are copied, and the remapper's binary search depends on
    // it.
    std::sort(map.begin(), map.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    MapRemapper remapper(map);
    for (Component* c : withRefs)
        for (const auto& f : c->classInfo().fields)
            if (f->hasRefs) f->remap(c, remapper);
    return copies;
}

// A dormant copy of each scene read this session, by file: entering a scene again copies it
// instead of reading, parsing and checking its file once more (the biggest part of a switch).
// Like templates, a scene file changed during the session shows only in the next one. The few
// most recent are kept, enough for a whole run of the story.
class SceneCopies {
  public:
    // Owns its trees until the entry is dropped. They are kept as originals for copying and are
    // not handed out.
    struct Entry {
        std::string path;
        std::vector<GameObject*> roots;
    };
    static constexpr std::size_t kKept = 8;

    // A hit moves to the back, so the front is the entry unused for longest: finding A in A, B, C
    // leaves B, C, A. The pointer holds only until the next call that changes the list.
    Entry* find(const std::string& path) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->path == path) {
                // The newest at the back.
                std::rotate(it, it + 1, entries_.end());
                return &entries_.back();
            }
        return nullptr;
    }
    // Takes over the trees. With 8 scenes kept, a ninth first deletes the one at the front. It
    // does not look for an existing entry, so call it only after find has missed.
    void keep(const std::string& path, std::vector<GameObject*> roots) {
        if (entries_.size() >= kKept) {
            for (GameObject* r : entries_.front().roots) SceneBuilder::deleteTree(r);
            entries_.erase(entries_.begin());
        }
        entries_.push_back({path, std::move(roots)});
    }
    void clear() {
        for (Entry& e : entries_)
            for (GameObject* r : e.roots) SceneBuilder::deleteTree(r);
        entries_.clear();
    }

  private:
    std::vector<Entry> entries_;
};

SceneCopies& sceneCopies() {
    static auto* c = new SceneCopies();
    return *c;
}

}  // namespace

// The name is checked before it becomes part of a path. The resolved path is the cache key, so the
// same scene name found in an overlay and under the root gives two entries. The file must still
// exist even when a copy is kept.
bool SceneBuilder::buildScene(std::string_view name, std::vector<GameObject*>& roots,
                              std::string& errors) {
    if (!validResourcePath(name, false)) {
        errors = "scene \"" + std::string(name) + "\": not a valid scene name";
        return false;
    }
    const std::string path = Assets::find("scenes/" + std::string(name) + ".json");
    std::string text;
    if (!files::exists(path)) {
        errors =
            "scene \"" + std::string(name) + "\" not found (" + Assets::displayName(path) + ")";
        return false;
    }
    if (SceneCopies::Entry* kept = sceneCopies().find(path)) {
        roots = cloneForest(kept->roots);
        return true;
    }
    if (!readFileText(path, text, errors)) return false;
    if (!buildSceneFromText(text, Assets::displayName(path), roots, errors)) return false;
    // The copy is taken before the caller gets the trees, so what the game later does to them does
    // not reach the kept one.
    sceneCopies().keep(path, cloneForest(roots));
    return true;
}

namespace {
// The copy's bookkeeping, kept between copies so that spawning does not allocate it anew.
struct CloneScratch {
    // Clearing a vector keeps its capacity, so later copies of similar size need no new memory for
    // this bookkeeping.
    EngineAccess::CloneMap map;
    std::vector<Component*> withRefs;
    bool inUse = false;
};
}  // namespace

// The result has no parent and belongs to the caller. References inside the tree point into the
// copy, and those leading out of it still point at the original targets.
GameObject* SceneBuilder::cloneTree(const GameObject& original) {
    thread_local CloneScratch* shared = new CloneScratch();
    CloneScratch local;
    // A component's copy constructor could copy another tree: that one uses its own scratch.
    CloneScratch& s = shared->inUse ? local : *shared;
    // Set before any component is copied, so that a nested call on this thread sees it and uses
    // its local scratch instead of clearing this map halfway. It stays set until the remapping has
    // finished with the map.
    s.inUse = true;
    s.map.clear();
    s.withRefs.clear();
    GameObject* copy = EngineAccess::cloneObject(original, s.map, s.withRefs);
    std::sort(s.map.begin(), s.map.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    MapRemapper remapper(s.map);
    for (Component* c : s.withRefs)
        for (const auto& f : c->classInfo().fields)
            if (f->hasRefs) f->remap(c, remapper);
    s.inUse = false;
    return copy;
}

// Accepts null. Children are deleted before their parent, from a copy of the child list, so the
// loop does not depend on the parent's own list staying unchanged meanwhile.
void SceneBuilder::deleteTree(GameObject* root) {
    if (!root) return;
    std::vector<Transform*> children = root->transform().children();
    for (Transform* c : children) deleteTree(c->gameObject());
    delete root;
}

namespace Resources {

// The returned tree belongs to the cache and must not be deleted by the caller. It stays valid
// until clear, or until Add replaces the same path. On failure error is set and nothing is logged.
GameObject* LoadOrError(std::string_view path, std::string& error) {
    TemplateCache& c = cache();
    if (auto it = c.loaded.find(path); it != c.loaded.end()) return it->second;
    if (auto it = c.failed.find(path); it != c.failed.end()) {
        error = it->second;
        return nullptr;
    }
    if (!validResourcePath(path, false)) {
        error = "template \"" + std::string(path) + "\": not a valid resource path";
        return nullptr;
    }
    // If A copies B and B copies A, the inner request for A finds it still in progress and fails
    // here. B then fails with that message, and A fails in turn.
    if (c.loading.count(path)) {
        error = "template \"" + std::string(path) + "\" contains a copy of itself";
        return nullptr;
    }
    // Each template being read waits on the one it copies; a long enough chain of distinct
    // files would otherwise run out of stack before any tree got deep.
    if (c.loading.size() >= static_cast<std::size_t>(kMaxObjectDepth)) {
        error = "template \"" + std::string(path) +
                "\": templates copied inside each other deeper than " +
                std::to_string(kMaxObjectDepth) + " levels";
        return nullptr;
    }
    const std::string file = Assets::find("templates/" + std::string(path) + ".json");
    // Remembers the message, so later requests for this path give the same answer without touching
    // the disk until Add or clear removes it. The refusals above do not come through here and are
    // not remembered for the path they refuse.
    auto fail = [&](std::string why) -> GameObject* {
        error = std::move(why);
        c.failed[std::string(path)] = error;
        return nullptr;
    };
    if (!files::exists(file))
        return fail("template \"" + std::string(path) + "\" not found (" +
                    Assets::displayName(file) + ")");
    std::string text, why;
    if (!readFileText(file, text, why)) return fail(why);
    Json doc;
    const std::string shown = Assets::displayName(file);
    if (!Assets::parseJsonText(text, shown, doc, why)) return fail(why);
    // Marked before build, which may ask for further templates, and unmarked on both outcomes
    // below. The parse failure above returns before the mark, so it has nothing to undo.
    c.loading.insert(std::string(path));
    DataReader reader(shown);
    reader.build(doc, nullptr);
    reader.setFields();
    if (reader.errors.empty()) reader.checkData();
    c.loading.erase(std::string(path));
    if (!reader.errors.empty() || reader.roots.size() != 1) {
        std::string all = reader.joinedErrors();
        reader.discard();
        return fail(all.empty() ? shown + ": expected one object" : all);
    }
    GameObject* root = reader.roots.front();
    // Every object is marked as a template, then the root alone also gets the path it was loaded
    // from.
    forTree(root, [](GameObject* o) { EngineAccess::setDormantTemplate(o, true, ""); });
    EngineAccess::setDormantTemplate(root, true, std::string(path));
    c.loaded[std::string(path)] = root;
    return root;
}

// Like LoadOrError, but logs the failure, once per path for the whole run, so that code asking
// every frame does not flood the log.
GameObject* Load(std::string_view path) {
    std::string error;
    GameObject* o = LoadOrError(path, error);
    if (!o) {
        static std::set<std::string, std::less<>> reported;
        if (reported.insert(std::string(path)).second) Log::error(error);
    }
    return o;
}

// Returns the templates below a folder, subfolders included, in path order. A folder that does not
// exist gives an empty list without a message, and a template that fails to load is logged by Load
// and left out.
std::vector<GameObject*> LoadAll(std::string_view folder) {
    std::vector<GameObject*> out;
    if (!validResourcePath(folder, true)) {
        Log::error("LoadAll: \"" + std::string(folder) + "\" is not a valid resource folder");
        return out;
    }
    std::string base = Assets::root() + "/templates/";
    std::string dir = base + std::string(folder);
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) return out;
    std::vector<std::string> paths;
    // The error code form keeps the walk from throwing on a file system error; the loop ends there
    // with the paths found so far.
    for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file() || it->path().extension() != ".json") continue;
        // Turns a file back into a resource path: "enemies/Crab.json" under the base loses the 5
        // characters of ".json" and becomes "enemies/Crab".
        std::string rel = it->path().lexically_relative(base).generic_string();
        paths.push_back(rel.substr(0, rel.size() - 5));
    }
    // Directory order is unspecified, so sorting makes the result the same on every machine.
    std::sort(paths.begin(), paths.end());
    for (const auto& p : paths)
        if (GameObject* o = Load(p)) out.push_back(o);
    return out;
}

// Registers a tree built in code and takes ownership of it. A tree already loaded under the path
// is deleted, so pointers to it become invalid, and dormantRoot must not be that same tree.
void Add(std::string_view path, GameObject* dormantRoot) {
    forTree(dormantRoot, [](GameObject* o) { EngineAccess::setDormantTemplate(o, true, ""); });
    EngineAccess::setDormantTemplate(dormantRoot, true, std::string(path));
    TemplateCache& c = cache();
    if (auto it = c.loaded.find(path); it != c.loaded.end()) SceneBuilder::deleteTree(it->second);
    c.loaded[std::string(path)] = dormantRoot;
    // Without this an earlier failed load would leave a stale message behind for a path that now
    // exists.
    c.failed.erase(std::string(path));
}

// Goes in path order and passes each template's root, not its children. fn must not call clear,
// which would empty the map during the walk.
void forEachLoaded(const std::function<void(GameObject*)>& fn) {
    for (const auto& [path, root] : cache().loaded)
        if (root) fn(root);
}

// Every pointer handed out by Load, LoadOrError or LoadAll is invalid afterwards. It must not be
// called while a template is being read, since it also empties the set of reads in progress.
void clear() {
    TemplateCache& c = cache();
    for (auto& [path, root] : c.loaded) SceneBuilder::deleteTree(root);
    c.loaded.clear();
    c.failed.clear();
    c.loading.clear();
    // A scene's copy may refer to templates, which are gone now.
    sceneCopies().clear();
}

}  // namespace Resources
}  // namespace md
