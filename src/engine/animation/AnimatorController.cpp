/*
 * Turns a controller's JSON into an AnimatorController whose transitions and conditions hold
 * indices into its state and parameter lists. Reading runs from parameters to layers, then within
 * a layer from state names to state contents, because each step looks up names gathered by the one
 * before. Mistakes do not stop the reading: they collect as lines of text, and a single line is
 * enough for the whole controller to be refused. Loading by path keeps both the finished
 * controllers and the error texts of failed ones until the caches are cleared, while reading from
 * given JSON or text bypasses that store.
 */
#include "engine/animation/AnimatorController.h"

#include <cmath>
#include <set>

#include "engine/animation/AnimationData.h"
#include "engine/animation/StateMachineBehaviour.h"
#include "engine/core/SceneLoader.h"

namespace md {

// Linear search that gives the first match, or -1. The index is what transitions and the default
// state store, so the order of states must not change once they have been resolved.
int AnimLayer::findState(std::string_view state) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == state) return static_cast<int>(i);
    return -1;
}

// Gives the index that conditions store, or -1. The reader calls it while parameters are already
// complete, so an index found there stays correct for the finished controller.
int AnimatorController::findParameter(std::string_view name) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

namespace {

using animdata::Errors;
using animdata::join;

// Builds the place shown in an error for one list element, counting from 0: list "states" with i =
// 2 ends in "states[2]".
std::string indexed(const std::string& where, const char* list, std::size_t i) {
    return join(where, std::string(list) + "[" + std::to_string(i) + "]");
}

// A state with no clip: nothing keyed, one second long.
std::shared_ptr<const AnimationClip> emptyClip() {
    // Built on the first call and then shared by every state without a clip, which is why it is
    // handed out as const.
    static const auto clip = [] {
        auto c = std::make_shared<AnimationClip>();
        c->name = "(empty)";
        c->length = 1;
        return std::shared_ptr<const AnimationClip>(c);
    }();
    return clip;
}

// Fills the controller it is given and reports through the caller's list of lines. Nothing is
// returned: the caller must look at that list afterwards, since the controller may be half filled.
// The controller and the list both have to outlive the reader.
class ControllerReader {
  public:
    ControllerReader(AnimatorController& c, const std::string& file,
                     std::vector<std::string>& lines)
        : c_(c), errors_{file, lines} {}

    // Accepts two shapes: a document with "layers", or one whose top level is itself the single
    // layer. The presence of "layers" decides, so "states" written beside it is reported as an
    // unknown key instead of being silently ignored.
    void read(const Json& doc) {
        if (!doc.is_object()) {
            errors_.add("", "a controller must be an object, got " + jsonKindName(doc));
            return;
        }
        const bool layered = doc.contains("layers");
        if (layered)
            animdata::rejectUnknownKeys(doc, {"parameters", "layers"}, "", errors_);
        else
            animdata::rejectUnknownKeys(doc, {"parameters", "states", "defaultState", "anyState"},
                                        "", errors_);
        // Must come before any layer: conditions look up their parameter in the controller's list,
        // and with the list still empty each name would be reported as unknown.
        if (auto it = doc.find("parameters"); it != doc.end()) readParameters(*it);
        if (!layered) {
            AnimLayer layer;
            layer.name = "Base Layer";
            readLayer(doc, "", layer);
            c_.layers.push_back(std::move(layer));
            return;
        }
        const Json& layers = doc["layers"];
        if (!layers.is_array() || layers.empty()) {
            errors_.add("layers", "expected a non-empty array");
            return;
        }
        std::set<std::string> names;
        for (std::size_t i = 0; i < layers.size(); ++i) {
            const std::string where = indexed("", "layers", i);
            const Json& l = layers[i];
            if (!l.is_object()) {
                errors_.add(where, "expected an object, got " + jsonKindName(l));
                continue;
            }
            animdata::rejectUnknownKeys(l, {"name", "states", "defaultState", "anyState"}, where,
                                        errors_);
            AnimLayer layer;
            // The default name takes part in the duplicate check below. If the first layer is
            // named "Layer 1" and the second has no name, the second becomes "Layer 1" too and is
            // reported.
            layer.name = i == 0 ? "Base Layer" : "Layer " + std::to_string(i);
            if (auto n = l.find("name"); n != l.end()) {
                if (n->is_string())
                    layer.name = n->get<std::string>();
                else
                    errors_.add(join(where, "name"), "expected a string, got " + jsonKindName(*n));
            }
            if (!names.insert(layer.name).second)
                errors_.add(where, "a second layer named \"" + layer.name + "\"");
            readLayer(l, where, layer);
            c_.layers.push_back(std::move(layer));
        }
    }

  private:
    // Each entry is either a bare type, as in "ammo": "int", or an object, as in "ammo": {"type":
    // "int", "default": 6}. A faulty entry is left out of the list, so conditions that use it are
    // reported as well, as testing an unknown parameter.
    void readParameters(const Json& j) {
        if (!j.is_object()) {
            errors_.add("parameters", "expected an object of name: type, got " + jsonKindName(j));
            return;
        }
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string where = "parameters." + it.key();
            AnimParameter p;
            p.name = it.key();
            // Starts out pointing at the entry itself, which suits the bare form; the object form
            // redirects it to the "type" value. After that both forms share the same path.
            const Json* type = &it.value();
            const Json* def = nullptr;
            if (it.value().is_object()) {
                animdata::rejectUnknownKeys(it.value(), {"type", "default"}, where, errors_);
                auto t = it.value().find("type");
                if (t == it.value().end()) {
                    errors_.add(where, "needs a \"type\"");
                    continue;
                }
                type = &*t;
                if (auto d = it.value().find("default"); d != it.value().end()) def = &*d;
            }
            // A type that is not a string becomes an empty name, which matches none of the
            // branches and so ends in the unknown type error, with the original JSON value in the
            // message.
            const std::string t = type->is_string() ? type->get<std::string>() : std::string();
            if (t == "bool") {
                p.type = AnimParamType::Bool;
            } else if (t == "trigger") {
                p.type = AnimParamType::Trigger;
            } else if (t == "int") {
                p.type = AnimParamType::Int;
            } else if (t == "float") {
                p.type = AnimParamType::Float;
            } else {
                errors_.add(where, "unknown parameter type " + type->dump() +
                                       " (expected bool, trigger, int or float)");
                continue;
            }
            if (def) {
                // The default has to match the declared type exactly: an int takes 3 but not 3.5,
                // a float takes either, and a bool takes neither 0 nor 1. A trigger has no line
                // here, so any default given to one is refused.
                const bool ok =
                    (p.type == AnimParamType::Bool && def->is_boolean()) ||
                    (p.type == AnimParamType::Int && def->is_number_integer()) ||
                    (p.type == AnimParamType::Float && def->is_number() && detail::fitsFloat(*def));
                if (!ok) {
                    errors_.add(join(where, "default"),
                                p.type == AnimParamType::Trigger
                                    ? std::string("a trigger has no default")
                                    : "does not suit a " + t + " parameter: " + def->dump());
                    continue;
                }
                // One float holds the default for every type: true becomes 1 and false 0, while an
                // int such as 6 becomes 6.0.
                p.defaultValue =
                    def->is_boolean() ? (def->get<bool>() ? 1.0f : 0.0f) : def->get<float>();
            }
            c_.parameters.push_back(std::move(p));
        }
    }

    // Works in two passes over "states": the first creates all states with their names, the second
    // fills them in. An empty or absent list ends the layer at once, so a layer that passes has at
    // least one state.
    void readLayer(const Json& l, const std::string& where, AnimLayer& layer) {
        auto states = l.find("states");
        if (states == l.end() || !states->is_array() || states->empty()) {
            errors_.add(join(where, "states"), "expected a non-empty array of states");
            return;
        }
        // States first, so that transitions may lead to any of them.
        std::vector<const Json*> stateDefs;
        for (std::size_t i = 0; i < states->size(); ++i) {
            const std::string at = indexed(where, "states", i);
            const Json& s = (*states)[i];
            AnimState state;
            if (!s.is_object()) {
                errors_.add(at, "expected an object, got " + jsonKindName(s));
            } else if (auto n = s.find("name");
                       n == s.end() || !n->is_string() || n->get<std::string>().empty()) {
                errors_.add(at, "needs a \"name\"");
            } else {
                state.name = n->get<std::string>();
                // Checked before the state is added, since afterwards the search would find the
                // state itself.
                if (layer.findState(state.name) >= 0)
                    errors_.add(at, "a second state named \"" + state.name + "\"");
            }
            // Added even when the entry is faulty. This keeps layer.states[i] and stateDefs[i]
            // speaking of the same JSON element, which the second pass relies on. The nameless
            // placeholder never reaches a finished controller because an error has been recorded.
            layer.states.push_back(std::move(state));
            stateDefs.push_back(&s);
        }
        // The list of states no longer grows from here on, so the reference to layer.states[i]
        // stays valid while readState fills it and its transitions search the same layer.
        for (std::size_t i = 0; i < stateDefs.size(); ++i) {
            if (!stateDefs[i]->is_object() || layer.states[i].name.empty()) continue;
            readState(*stateDefs[i],
                      indexed(where, "states", i) + " \"" + layer.states[i].name + "\"", layer,
                      layer.states[i]);
        }
        // The name is turned into an index, so this has to follow the first pass. A value that is
        // not a string is treated like an unknown name; without the key the layer keeps its
        // initial default state.
        if (auto d = l.find("defaultState"); d != l.end()) {
            const int index = d->is_string() ? layer.findState(d->get<std::string>()) : -1;
            if (index < 0)
                errors_.add(join(where, "defaultState"), "no state named " + d->dump());
            else
                layer.defaultState = index;
        }
        if (auto a = l.find("anyState"); a != l.end())
            readTransitions(*a, join(where, "anyState"), layer, /*anyState=*/true, layer.anyState);
    }

    void readState(const Json& s, const std::string& where, AnimLayer& layer, AnimState& state) {
        animdata::rejectUnknownKeys(
            s, {"name", "clip", "speed", "loop", "transitions", "behaviours"}, where, errors_);
        // Set first so that the clip pointer is never null, even if the clip given below fails to
        // load. The loop setting further down reads through it without a check.
        state.clip = emptyClip();
        if (auto c = s.find("clip"); c != s.end()) {
            if (c->is_string()) {
                std::string why;
                auto clip = AnimationClip::load(c->get<std::string>(), why);
                if (clip)
                    state.clip = clip;
                else
                    errors_.add(join(where, "clip"), why);
            } else if (c->is_object()) {
                // Gets the shared list of lines and reports its own mistakes there, so a null
                // result adds no further message here. Loading by path differs: it hands back one
                // reason, which is added above with its place.
                auto clip =
                    AnimationClip::fromJson(*c, errors_.file, join(where, "clip"), errors_.lines);
                if (clip) {
                    // An inline clip is named after its owner: state "Fire" of the controller
                    // "Guns/Pistol" gives "Guns/Pistol: Fire".
                    clip->name = c_.path + ": " + state.name;
                    state.clip = clip;
                }
            } else {
                errors_.add(join(where, "clip"),
                            "expected a clip path or a clip object, got " + jsonKindName(*c));
            }
        }
        // The clip supplies the value and the state's own "loop" replaces it. The choice is stored
        // in the state, so two states can share a clip and loop differently.
        state.loop = state.clip->loop;
        if (auto v = s.find("loop"); v != s.end()) {
            if (v->is_boolean())
                state.loop = v->get<bool>();
            else
                errors_.add(join(where, "loop"), "expected a boolean, got " + jsonKindName(*v));
        }
        if (auto v = s.find("speed"); v != s.end()) {
            // Zero is accepted and negative values are not. The type test has to come first,
            // because reading a number out of another kind of JSON value throws.
            if (v->is_number() && v->get<double>() >= 0 && detail::fitsFloat(*v))
                state.speed = v->get<float>();
            else
                errors_.add(join(where, "speed"), "expected a number from 0, got " + v->dump());
        }
        if (auto t = s.find("transitions"); t != s.end())
            readTransitions(*t, join(where, "transitions"), layer, false, state.transitions);
        if (auto b = s.find("behaviours"); b != s.end())
            readBehaviours(*b, join(where, "behaviours"), state);
    }

    // Stores a type name and its JSON fields for each behaviour, not a live object. An entry is
    // kept only if its class is known and its fields have loaded once without error.
    void readBehaviours(const Json& list, const std::string& where, AnimState& state) {
        if (!list.is_array()) {
            errors_.add(where, "expected an array, got " + jsonKindName(list));
            return;
        }
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string at = where + "[" + std::to_string(i) + "]";
            const Json& b = list[i];
            BehaviourEntry entry;
            if (b.is_string()) {
                entry.type = b.get<std::string>();
                // The short form is rewritten as an object with only "type", so loading sees the
                // same shape for both forms.
                entry.fields = Json{{"type", entry.type}};
            } else if (b.is_object() && b.contains("type") && b["type"].is_string()) {
                entry.type = b["type"].get<std::string>();
                entry.fields = b;
            } else {
                errors_.add(at, "expected a behaviour class name or {\"type\": ...}");
                continue;
            }
            const StateBehaviourClass* cls = findStateBehaviour(entry.type);
            if (!cls) {
                errors_.add(at, "unknown state behaviour \"" + entry.type + "\"");
                continue;
            }
            // Tried once here so that a bad value is reported with the file, not per animator.
            auto probe = cls->create();
            std::string why;
            if (!cls->load(*probe, entry.fields, why)) {
                errors_.add(at, entry.type + ": " + why);
                continue;
            }
            state.behaviours.push_back(std::move(entry));
        }
    }

    // Shared by a state's own transitions and the layer's anyState list; the flag only widens the
    // set of accepted keys. Destinations are looked up in the same layer, so a transition cannot
    // lead into another one.
    void readTransitions(const Json& list, const std::string& where, const AnimLayer& layer,
                         bool anyState, std::vector<AnimTransition>& out) {
        if (!list.is_array()) {
            errors_.add(where, "expected an array of transitions, got " + jsonKindName(list));
            return;
        }
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string at = where + "[" + std::to_string(i) + "]";
            const Json& t = list[i];
            if (!t.is_object()) {
                errors_.add(at, "expected an object, got " + jsonKindName(t));
                continue;
            }
            if (anyState)
                animdata::rejectUnknownKeys(
                    t,
                    {"to", "conditions", "exitTime", "duration", "offset", "canTransitionToSelf"},
                    at, errors_);
            else
                animdata::rejectUnknownKeys(
                    t, {"to", "conditions", "exitTime", "duration", "offset"}, at, errors_);
            // Remembers how many errors exist before this transition's values are read. Comparing
            // with the count later tells whether this transition added one, without a flag passed
            // through each helper.
            const std::size_t before = errors_.lines.size();
            AnimTransition tr;
            auto to = t.find("to");
            if (to == t.end() || !to->is_string()) {
                errors_.add(at, "needs the destination state in \"to\"");
            } else {
                tr.to = layer.findState(to->get<std::string>());
                if (tr.to < 0) errors_.add(join(at, "to"), "no state named " + to->dump());
            }
            // An explicit null means the same as leaving the key out. Unlike the offset, the value
            // has no upper limit of 1, so 2.5 is accepted.
            if (auto e = t.find("exitTime"); e != t.end() && !e->is_null()) {
                if (e->is_number() && e->get<double>() >= 0 && detail::fitsFloat(*e)) {
                    tr.hasExitTime = true;
                    tr.exitTime = e->get<float>();
                } else {
                    errors_.add(join(at, "exitTime"),
                                "expected a normalised time from 0 (or null), got " + e->dump());
                }
            }
            readNonNegative(t, "duration", at, tr.duration);
            readNonNegative(t, "offset", at, tr.offset);
            // The helper above only rules out negative and unsuitable values, so 1.5 gets through
            // it and is caught here; exactly 1 is allowed.
            if (tr.offset > 1)
                errors_.add(join(at, "offset"), "expected a normalised time from 0 to 1");
            if (auto s = t.find("canTransitionToSelf"); s != t.end()) {
                if (s->is_boolean())
                    tr.canTransitionToSelf = s->get<bool>();
                else
                    errors_.add(join(at, "canTransitionToSelf"),
                                "expected a boolean, got " + jsonKindName(*s));
            }
            if (auto c = t.find("conditions"); c != t.end()) {
                if (!c->is_array()) {
                    errors_.add(join(at, "conditions"),
                                "expected an array, got " + jsonKindName(*c));
                } else {
                    for (std::size_t k = 0; k < c->size(); ++k)
                        readCondition((*c)[k], join(at, "conditions[" + std::to_string(k) + "]"),
                                      tr);
                }
            }
            // Reported only when nothing else was wrong. A transition whose sole condition was
            // rejected also ends up with no conditions, and would otherwise get this misleading
            // second message.
            if (!tr.hasExitTime && tr.conditions.empty() && errors_.lines.size() == before)
                errors_.add(at,
                            "a transition needs an exit time or at least one condition "
                            "(otherwise it would be taken every frame)");
            if (errors_.lines.size() == before) out.push_back(std::move(tr));
        }
    }

    // An absent key is fine and leaves the initial value in place; so does a bad value, apart from
    // the error it reports.
    void readNonNegative(const Json& t, const char* key, const std::string& at, float& out) {
        auto v = t.find(key);
        if (v == t.end()) return;
        if (v->is_number() && v->get<double>() >= 0 && detail::fitsFloat(*v))
            out = v->get<float>();
        else
            errors_.add(join(at, key), "expected a number from 0, got " + v->dump());
    }

    // Appends to the transition only at the very end, so each early return has reported an error
    // and added nothing.
    void readCondition(const Json& c, const std::string& at, AnimTransition& tr) {
        if (!c.is_object()) {
            errors_.add(at, "expected an object, got " + jsonKindName(c));
            return;
        }
        animdata::rejectUnknownKeys(c, {"param", "is", "greater", "less", "equals", "notEquals"},
                                    at, errors_);
        auto p = c.find("param");
        if (p == c.end() || !p->is_string()) {
            errors_.add(at, "needs the parameter's name in \"param\"");
            return;
        }
        const std::string name = p->get<std::string>();
        AnimCondition cond;
        cond.parameter = c_.findParameter(name);
        if (cond.parameter < 0) {
            errors_.add(at, "unknown parameter \"" + name + "\"");
            return;
        }
        const AnimParamType type = c_.parameters[static_cast<std::size_t>(cond.parameter)].type;
        // Counts the test keys present. {"param": "speed", "greater": 1, "less": 5} gives 2 and is
        // refused, since a condition has room for one mode and one threshold.
        const int tests =
            static_cast<int>(c.contains("is")) + static_cast<int>(c.contains("greater")) +
            static_cast<int>(c.contains("less")) + static_cast<int>(c.contains("equals")) +
            static_cast<int>(c.contains("notEquals"));
        if (tests > 1) {
            errors_.add(at, "a condition makes one test");
            return;
        }
        switch (type) {
            case AnimParamType::Trigger:
                if (tests != 0) {
                    errors_.add(at, "\"" + name +
                                        "\" is a trigger: the condition is only "
                                        "{\"param\": \"" +
                                        name + "\"}");
                    return;
                }
                // A trigger uses the same mode as a bool tested for true, so the parameter's type
                // is needed to tell the two apart.
                cond.mode = AnimConditionMode::If;
                break;
            case AnimParamType::Bool: {
                auto is = c.find("is");
                if (is == c.end() || !is->is_boolean()) {
                    errors_.add(at,
                                "\"" + name + "\" is a bool: test it with \"is\": true or false");
                    return;
                }
                cond.mode = is->get<bool>() ? AnimConditionMode::If : AnimConditionMode::IfNot;
                break;
            }
            case AnimParamType::Int:
            case AnimParamType::Float: {
                // The two arrays run in parallel, so their order must match. The exact tests have
                // to stay last as well, because the loop recognises them by position. With at most
                // one test key present, the mode and threshold are set no more than once.
                const char* keys[] = {"greater", "less", "equals", "notEquals"};
                const AnimConditionMode modes[] = {
                    AnimConditionMode::Greater, AnimConditionMode::Less, AnimConditionMode::Equals,
                    AnimConditionMode::NotEqual};
                bool found = false;
                for (int k = 0; k < 4; ++k) {
                    auto v = c.find(keys[k]);
                    if (v == c.end()) continue;
                    found = true;
                    const bool exact = k >= 2;
                    if (exact && type == AnimParamType::Float) {
                        errors_.add(at, "\"" + name +
                                            "\" is a float: compare it with \"greater\" "
                                            "or \"less\"");
                        return;
                    }
                    // Only the exact tests insist on a whole number for an int. "greater": 2.5 is
                    // accepted and true from 3 upwards, whereas "equals": 2.5 could never hold and
                    // is refused.
                    if (!v->is_number() || !detail::fitsFloat(*v) ||
                        (type == AnimParamType::Int && exact && !v->is_number_integer())) {
                        errors_.add(join(at, keys[k]), "expected a number, got " + v->dump());
                        return;
                    }
                    cond.mode = modes[k];
                    cond.threshold = v->get<float>();
                }
                // Reached with no test at all, or with "is", which counts as a test above but
                // belongs to bools only.
                if (!found) {
                    errors_.add(at, "\"" + name +
                                        "\" is a number: test it with \"greater\", "
                                        "\"less\", \"equals\" or \"notEquals\"");
                    return;
                }
                break;
            }
        }
        tr.conditions.push_back(cond);
    }

    AnimatorController& c_;
    Errors errors_;
};

// All or nothing: with any error the partly filled controller is dropped and null returned, so
// holders of a controller never meet a missing destination or parameter index. The messages are
// joined with line breaks between them, letting an author see every reported mistake in one go.
std::shared_ptr<const AnimatorController> readController(const Json& j, const std::string& file,
                                                         const std::string& path,
                                                         std::string& error) {
    auto c = std::make_shared<AnimatorController>();
    c->path = path;
    c->file = file;
    std::vector<std::string> lines;
    ControllerReader reader(*c, file, lines);
    reader.read(j);
    if (!lines.empty()) {
        error.clear();
        for (const std::string& l : lines) error += (error.empty() ? "" : "\n") + l;
        return nullptr;
    }
    return c;
}

// A path is in at most one of the two maps. The transparent comparison lets them be searched with
// a string_view without building a string first.
struct ControllerCache {
    std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> loaded;
    std::map<std::string, std::string, std::less<>> failed;
};
ControllerCache& controllerCache() {
    // Allocated once and never deleted, so it can still be used while other static objects are
    // being destroyed at exit.
    static auto* c = new ControllerCache();
    return *c;
}

}  // namespace

// Leaves the path empty and does not touch the cache: each call builds a separate controller, even
// from the same JSON.
std::shared_ptr<const AnimatorController> AnimatorController::fromJson(const Json& j,
                                                                       const std::string& file,
                                                                       std::string& error) {
    return readController(j, file, "", error);
}

std::shared_ptr<const AnimatorController> AnimatorController::fromText(const std::string& text,
                                                                       const std::string& file,
                                                                       std::string& error) {
    Json doc;
    if (!Assets::parseJsonText(text, file, doc, error)) return nullptr;
    return fromJson(doc, file, error);
}

// On success the error text is left as it was, so callers should judge by the returned pointer.
// Controllers are shared: repeated calls with one path give the same object until the cache is
// cleared.
std::shared_ptr<const AnimatorController> AnimatorController::load(std::string_view path,
                                                                   std::string& error) {
    ControllerCache& c = controllerCache();
    if (auto it = c.loaded.find(path); it != c.loaded.end()) return it->second;
    // A path that failed once is not read again; the stored message is returned each time. A
    // corrected file is therefore noticed only after clearCache.
    if (auto it = c.failed.find(path); it != c.failed.end()) {
        error = it->second;
        return nullptr;
    }
    const std::string key(path);
    Json doc;
    std::string shown;
    std::shared_ptr<const AnimatorController> result;
    if (animdata::readJsonFile(key, ".controller.json", doc, shown, error))
        result = readController(doc, shown, key, error);
    if (!result) {
        // Covers both an unreadable file and a readable one with faulty contents, since either
        // leaves the result null with its reason in error.
        c.failed[key] = error;
        return nullptr;
    }
    c.loaded[key] = result;
    return result;
}

// Controllers still held elsewhere stay alive through their shared pointers and keep their old
// clips; only later loads read the files again. The clip cache is cleared along with them so that
// a reloaded controller does not pick up clips cached before.
void AnimatorController::clearCache() {
    controllerCache().loaded.clear();
    controllerCache().failed.clear();
    AnimationClip::clearCache();
}

}  // namespace md
