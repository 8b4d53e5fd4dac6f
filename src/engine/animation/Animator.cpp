/*
 * Plays an animator controller on one object: each layer is in one state, and that state's clip
 * sets properties and fires events. AnimationSystem calls advance once a frame; it runs a due
 * enter hook, takes a transition, moves the clip time, fires the events passed and runs the update
 * hook for each layer, then writes the pose. The mutable play state sits in a Runtime that is
 * bound lazily to the controller path and recycled between copies. Hooks, events and property
 * writes can switch states, stop the animator or destroy it, so the steps compare a generation
 * counter and test a Ref to the animator after such calls.
 */
#include "engine/animation/Animator.h"

#include "engine/core/Pool.h"

#include <cmath>
#include <set>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"

namespace md {

namespace {

// Times are compared with this slack (in seconds, and in normalised time for exit times), so that
// sixty frames of 1/60 s reach an event at 1 s whatever the rounding.
constexpr double kTimeSlack = 1e-6;
// A clip far shorter than a frame must not loop thousands of times in one step.
constexpr double kMaxLoopsPerStep = 1000;
// Upper bound for state speed times animator speed. At 1000 a frame of 1/60 s moves a clip by
// about 16.7 seconds at most.
constexpr double kMaxSpeed = 1000;

// Tells callHooks which of the three behaviour methods to run.
enum class Hook { Enter, Update, Exit };

// Context for loading animated values into reflected fields. A clip holds plain data, so any
// attempt to resolve an object fails; write then reports the text and stops using that track.
class NoReferences final : public LoadContext {
  public:
    GameObject* resolveObject(const Json&, std::string& err) override {
        err = "object references cannot be animated";
        return nullptr;
    }
};

}  // namespace

// The looked-up target of one track. bindState fills one per track, at the same index as in the
// clip, so that playing does not search by name every frame.
struct AnimBinding {
    // Sprite and Color mark SpriteRenderer fields that write sets directly, without building a
    // Json value and going through reflection.
    enum class Fast { None, Sprite, Color };
    // Stays false when the lookup failed and turns false when a value is refused; applyPose skips
    // such tracks until the state is bound again.
    bool ok = false;
    // Handles rather than raw pointers, because the target may be destroyed while the binding is
    // kept; write checks them before each use.
    Ref<GameObject> object;
    Ref<Component> component;
    // Set for Field tracks only; the other properties go through the object, its transform or the
    // component.
    const FieldOf<Component>* field = nullptr;
    Fast fast = Fast::None;
};

// Play state of one layer. The three lists at the end are indexed by the state's position in the
// controller layer, so they must have as many entries as the layer has states.
struct AnimLayerRun {
    int state = -1;
    double time = 0;       // clip seconds since the state was entered (keeps counting past the end)
    // With `time` this gives the span of the last step, which takeTransition needs to see whether
    // an exit time was crossed.
    double lastFrom = 0;   // where the last step started
    // Set whenever a state is entered and cleared by its first step; without it an event at
    // exactly the start time would be missed.
    bool fresh = true;     // the events at `time` itself are still due
    // Also decides whether leaving the state owes an exit hook: a state whose enter hook never ran
    // gets none.
    bool entered = false;  // the state's OnStateEnter ran
    std::vector<std::vector<AnimBinding>> bindings;  // per state, looked up on first use
    std::vector<bool> bound;
    std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>> behaviours;  // per state
};

// Everything about an Animator that changes while it plays. It belongs to one animator at a time
// and passes through the spare list when that animator is destroyed.
struct Animator::Runtime {
    // The path the last bind was tried with, and whether one was tried. A failed bind is
    // remembered too, so a bad path is not loaded again until `controller` changes.
    std::string boundPath;
    bool attempted = false;
    std::shared_ptr<const AnimatorController> ctrl;
    // One float per controller parameter, in the controller's order; bools and triggers are 0 or
    // 1.
    std::vector<float> params;
    std::vector<AnimLayerRun> layers;
    // Layers replaced while a hook may still be running on them; freed at the next step.
    std::vector<std::vector<AnimLayerRun>> retired;
    // Code that calls out saves this number and compares it afterwards; a difference means its
    // state, layer or clip references may be out of date.
    std::uint64_t generation = 0;  // moves on with every state change
    // Tells the first OnEnable from later ones, which may have to restart the default states.
    bool everRan = false;
    // Set by Play and Rebind on a stopped animator, so that the next OnEnable keeps the chosen
    // states instead of restarting.
    bool changedWhileStopped = false;
    // Set while applyPose is writing; a nested call returns at once and leaves the new pose to the
    // outer one.
    bool applying = false;
    // Keys of the messages already logged by this animator, so that a problem met every frame is
    // logged once.
    std::set<std::string, std::less<>> warned;
};

// Lists what scene data can set and which operations can be called by name, as dispatch does for
// animation events.
void Animator::describe(ClassBuilder<Animator>& b) {
    b.field("controller", &Animator::controller)
        .field("keepStateOnDisable", &Animator::keepStateOnDisable)
        .field("speed", &Animator::speed)
        .op("SetTrigger", &Animator::SetTrigger)
        .op("ResetTrigger", &Animator::ResetTrigger)
        .op("Rebind", &Animator::Rebind);
}

MD_REGISTER_COMPONENT(Animator)

Animator::Animator() : rt_(std::make_unique<Runtime>()) {}

// Returns a mutable runtime from a const method, because const getters may have to bind the
// controller first.
Animator::Runtime& Animator::rt() const {
    return *rt_;
}

// ---------------------------------------------------------------------------------------------
// Helpers that need the runtime (kept out of the header).

namespace {

std::string ownerPath(const Animator& a) {
    return a.gameObject() ? a.gameObject()->path() : std::string("?");
}

double clipLength(const AnimState& s) {
    return s.clip->length;
}

// The clip time shown for a layer's state time.
double clipTime(const AnimState& s, double time) {
    // The length divides here and in the normalised times, so a clip must be longer than zero.
    // With length 0.5 and time 1.2, a loop shows 0.2 and a clip that does not loop holds 0.5.
    const double len = clipLength(s);
    if (!s.loop) return std::min(time, len);
    const double t = std::fmod(time, len);
    return t < 0 ? 0 : t;
}

// Compares one parameter with the condition. The parameter is an index into `params`, so both must
// come from the same controller.
bool conditionHolds(const AnimCondition& c, const std::vector<float>& params) {
    const float v = params[static_cast<std::size_t>(c.parameter)];
    switch (c.mode) {
        case AnimConditionMode::If:
            return v != 0;
        case AnimConditionMode::IfNot:
            return v == 0;
        case AnimConditionMode::Greater:
            return v > c.threshold;
        case AnimConditionMode::Less:
            return v < c.threshold;
        case AnimConditionMode::Equals:
            return v == c.threshold;
        case AnimConditionMode::NotEqual:
            return v != c.threshold;
    }
    return false;
}

// Whether the last step of a state reached a transition's exit time. A clip that does not loop
// holds its last frame, so there the exit time stays reached; a loop reaches it once per pass.
bool exitTimeReached(float exitTime, double fromNorm, double toNorm, bool loop) {
    // Times here count passes: 1.75 is three quarters through the second pass.
    const double e = exitTime;
    if (!loop) return toNorm + kTimeSlack >= e;
    const double lo = fromNorm + kTimeSlack, hi = toNorm + kTimeSlack;
    // An exit time of 1 or more counts from the state's entry and is crossed once: 2.5 is reached
    // only by the step that passes two and a half loops.
    if (e >= 1) return lo < e && e <= hi;
    // The latest pass whose exit point is not beyond the step's end. For exit time 0.75 and a step
    // from 1.7 to 1.8, k is 1 and 1.75 lies inside the step, so it is reached; from 1.8 to 1.9 the
    // same 1.75 is already behind. A negative k means the first exit point is still ahead.
    const double k = std::floor(hi - e);
    return k >= 0 && k + e > lo;
}

// Walks down one child name per segment: "Arm/Flash" finds Arm, then Flash below it. An empty path
// gives the start object, empty and "." segments are skipped, and the first missing child gives
// null.
GameObject* findByPath(GameObject* from, const std::string& path) {
    GameObject* at = from;
    std::size_t pos = 0;
    while (at && pos < path.size()) {
        std::size_t end = path.find('/', pos);
        if (end == std::string::npos) end = path.size();
        const std::string_view seg(path.data() + pos, end - pos);
        pos = end + 1;
        if (seg.empty() || seg == ".") continue;
        Transform* c = at->transform().Find(seg);
        at = c ? c->gameObject() : nullptr;
    }
    return at;
}

// Returns the first component whose class is, or derives from, the named one; null for an unknown
// class name or when the object has none.
Component* componentOfClass(GameObject* o, const std::string& className) {
    const ClassInfo* cls = findClass(className);
    if (!cls) return nullptr;
    for (const auto& c : o->components())
        if (c->classInfo().isA(*cls)) return c.get();
    return nullptr;
}

// Wraps a sampled value for reflected fields without a fast path. Bools and strings come from the
// key, since they cannot be interpolated; the numeric kinds use the components in `v`.
Json valueJson(const AnimTrack& t, const AnimKey& key, const float v[4]) {
    switch (t.kind) {
        case AnimValueKind::Bool:
            return key.b;
        case AnimValueKind::String:
            return key.s;
        case AnimValueKind::Number:
            return v[0];
        case AnimValueKind::Vector2:
            return Json::array({v[0], v[1]});
        case AnimValueKind::Vector3:
            return Json::array({v[0], v[1], v[2]});
        case AnimValueKind::Color:
            return Json::array({v[0], v[1], v[2], v[3]});
    }
    return nullptr;
}

}  // namespace

// The Animator's private steps (a friend of Animator, so that its header stays small).
struct AnimatorOps {
    static bool ensureBound(const Animator& a);
    // Runtimes of destroyed animators, kept bound to their controller: the next copy with the
    // same controller takes one, set back to the state a fresh bind gives.
    static std::vector<std::unique_ptr<Animator::Runtime>>& spareRuntimes();
    static std::unique_ptr<Animator::Runtime> takeRuntime(const std::string& controllerPath);
    static void giveRuntime(std::unique_ptr<Animator::Runtime> r);
    static void dropSpareRuntimes();
    static void changeState(Animator& a, std::size_t layer, int state, float normalizedTime);
    static void callHooks(Animator& a, Hook hook, std::size_t layer, int state);
    static void applyPose(Animator& a);
    static bool fireEvents(Animator& a, std::size_t layer, double from, double to, bool inclusive);
    static void dispatch(Animator& a, const AnimEvent& e, const AnimationClip& clip);
    static bool takeTransition(Animator& a, std::size_t layer);
    static void warnOnce(const Animator& a, const std::string& key, const std::string& line);
    static int parameter(const Animator& a, std::string_view name, AnimParamType type,
                         const char* call);
    static AnimatorStateInfo info(const Animator& a, std::size_t layer);
    static void bindState(Animator& a, std::size_t layer, int state);
    static void write(Animator& a, const AnimTrack& t, AnimBinding& b, double time,
                      const AnimationClip& clip);
};

// Logs a line the first time its key is seen on this animator. The key identifies the problem, not
// the text, so callers that share a key share one message.
void AnimatorOps::warnOnce(const Animator& a, const std::string& key, const std::string& line) {
    if (a.rt().warned.insert(key).second) Log::error("Animator on " + ownerPath(a) + ": " + line);
}

// Brings the runtime in line with `controller` and returns whether there is a usable one. Nearly
// every entry point calls it first, so changing the path takes effect at the next call of any of
// them.
bool AnimatorOps::ensureBound(const Animator& ca) {
    // Binding is lazy and getters are const, so constness is dropped here to fill the runtime.
    auto& a = const_cast<Animator&>(ca);
    Animator::Runtime& r = a.rt();
    // The usual case: nothing changed since the last try, whether that succeeded or failed.
    if (r.attempted && r.boundPath == a.controller) return r.ctrl != nullptr;
    // A new controller: everything about the old one starts over.
    if (!r.layers.empty()) r.retired.push_back(std::move(r.layers));
    r.layers.clear();
    r.params.clear();
    r.ctrl.reset();
    r.attempted = true;
    r.boundPath = a.controller;
    // Raised before the outcome is known, so a hook or event loop in progress notices the switch
    // even if the new controller cannot be loaded.
    ++r.generation;
    if (a.controller.empty()) return false;
    std::string error;
    r.ctrl = AnimatorController::load(a.controller, error);
    if (!r.ctrl) {
        // The full reason is logged once per path for the whole session, not once per animator; a
        // hundred copies of one object give one message.
        if (AnimationSystem::instance().firstReport(a.controller))
            Log::error("Animator on " + ownerPath(a) + ": controller \"" + a.controller +
                       "\" cannot be used:\n" + error);
        return false;
    }
    const AnimatorController& c = *r.ctrl;
    // Triggers start unset whatever default the controller gives them; other types take their
    // default.
    for (const AnimParameter& p : c.parameters)
        r.params.push_back(p.type == AnimParamType::Trigger ? 0.0f : p.defaultValue);
    r.layers.resize(c.layers.size());
    for (std::size_t li = 0; li < c.layers.size(); ++li) {
        const AnimLayer& layer = c.layers[li];
        AnimLayerRun& L = r.layers[li];
        const std::size_t n = layer.states.size();
        L.bindings.resize(n);
        L.bound.assign(n, false);
        L.behaviours.resize(n);
        for (std::size_t si = 0; si < n; ++si)
            for (const BehaviourEntry& e : layer.states[si].behaviours) {
                // Each animator gets its own behaviour objects, loaded from the fields in the
                // controller, because behaviours may hold state.
                const StateBehaviourClass* cls = findStateBehaviour(e.type);
                if (!cls) continue;  // checked when the controller was read
                auto b = cls->create();
                std::string why;
                if (cls->load(*b, e.fields, why)) L.behaviours[si].push_back(std::move(b));
            }
        // The default state is only selected here; its enter hook is left to OnEnable or to the
        // next step.
        L.state = layer.defaultState;
        L.time = L.lastFrom = 0;
        L.fresh = true;
        L.entered = false;
    }
    return true;
}

// Allocated once and not deleted, so animators destroyed while the program exits can still hand
// back their runtime.
std::vector<std::unique_ptr<Animator::Runtime>>& AnimatorOps::spareRuntimes() {
    static auto* spares = new std::vector<std::unique_ptr<Animator::Runtime>>();
    return *spares;
}

// Looks from the newest spare for one bound to this path. It comes back with its controller
// already set, so the first ensureBound of the copy returns at once; with no match a blank runtime
// is made and bound on first use.
std::unique_ptr<Animator::Runtime> AnimatorOps::takeRuntime(const std::string& controllerPath) {
    auto& spares = spareRuntimes();
    for (std::size_t i = spares.size(); i-- > 0;) {
        if (spares[i]->boundPath != controllerPath) continue;
        std::unique_ptr<Animator::Runtime> r = std::move(spares[i]);
        // Fills the gap with the last entry instead of shifting the rest; the order of the spares
        // does not matter.
        spares[i] = std::move(spares.back());
        spares.pop_back();
        // Only while the controller it was bound to is still the one loaded under that path.
        std::string error;
        // After the controller cache was cleared, the path may load as a different object. The
        // spare is then dropped and a blank runtime used, so indexes from the old controller never
        // meet the new one.
        if (AnimatorController::load(controllerPath, error) != r->ctrl) break;
        return r;
    }
    return std::make_unique<Animator::Runtime>();
}

// Resets a runtime to what a fresh bind gives and stores it. Any early return frees it instead,
// since it was passed in by value.
void AnimatorOps::giveRuntime(std::unique_ptr<Animator::Runtime> r) {
    constexpr std::size_t kLimit = 256;
    auto& spares = spareRuntimes();
    // Refuses runtimes without a controller, those caught in the middle of writing a pose, and
    // those with replaced layers that a hook may still be using. The limit bounds the memory held
    // by spares.
    if (!r || !r->ctrl || !r->attempted || r->applying || !r->retired.empty() ||
        r->boundPath.empty() || spares.size() >= kLimit)
        return;
    const AnimatorController& c = *r->ctrl;
    if (r->layers.size() != c.layers.size() || r->params.size() != c.parameters.size()) return;
    // State behaviours keep state of their own: an animator with any is not kept.
    for (const AnimLayerRun& L : r->layers)
        for (const auto& list : L.behaviours)
            if (!list.empty()) return;
    for (std::size_t i = 0; i < c.parameters.size(); ++i) {
        const AnimParameter& p = c.parameters[i];
        r->params[i] = p.type == AnimParamType::Trigger ? 0.0f : p.defaultValue;
    }
    for (std::size_t li = 0; li < c.layers.size(); ++li) {
        AnimLayerRun& L = r->layers[li];
        const std::size_t n = c.layers[li].states.size();
        if (L.bindings.size() != n || L.bound.size() != n || L.behaviours.size() != n) return;
        // The bindings point at the destroyed object's children and must go; clearing each list
        // keeps its memory for bindState to refill.
        for (auto& b : L.bindings) b.clear();
        L.bound.assign(n, false);
        L.state = c.layers[li].defaultState;
        L.time = L.lastFrom = 0;
        L.fresh = true;
        L.entered = false;
    }
    ++r->generation;
    // Otherwise the next owner's first OnEnable would be taken for a restart.
    r->everRan = false;
    r->changedWhileStopped = false;
    r->warned.clear();
    spares.push_back(std::move(r));
}

// Spares hold shared pointers to controllers; AnimationSystem::reset empties them before it clears
// the controller cache, so old controllers are not kept alive.
void AnimatorOps::dropSpareRuntimes() {
    spareRuntimes().clear();
}

namespace {
// The controller paths of destroyed animators: a copy takes one's buffer, so that spawning a
// bullet or an effect does not allocate its path anew.
pool::Spares<std::string>& spareControllerNames() {
    static auto* spares = new pool::Spares<std::string>();
    return *spares;
}
}  // namespace

// A copy takes the settings but not the play state: its parameters and layers start at the
// controller's defaults, even when the original is in the middle of a state.
Animator::Animator(const Animator& other)
    : Component(other),
      controller(spareControllerNames().take()),
      keepStateOnDisable(other.keepStateOnDisable),
      speed(other.speed),
      rt_(AnimatorOps::takeRuntime(other.controller)) {
    // Assigned in the body so that the text goes into the recycled string's buffer; an initialiser
    // copying other.controller would allocate a new one.
    controller = other.controller;
}

// Leaves the animation step first, because the system holds a raw pointer, and only then gives
// away the runtime and the path buffer.
Animator::~Animator() {
    if (systemSlot_ != -1) AnimationSystem::instance().remove(this);
    AnimatorOps::giveRuntime(std::move(rt_));
    spareControllerNames().give(std::move(controller));
}

// Turns a parameter name into its index in `params`, or -1 with one logged message when there is
// no controller, no such name, or another type. Callers must test for -1 before indexing.
int AnimatorOps::parameter(const Animator& a, std::string_view name, AnimParamType type,
                           const char* call) {
    if (!ensureBound(a)) {
        warnOnce(a, "no controller",
                 std::string(call) + "(\"" + std::string(name) + "\"): no usable controller");
        return -1;
    }
    const int i = a.rt().ctrl->findParameter(name);
    if (i < 0) {
        warnOnce(a, "param " + std::string(name),
                 std::string(call) + ": controller \"" + a.controller + "\" has no parameter \"" +
                     std::string(name) + "\"");
        return -1;
    }
    const AnimParamType actual = a.rt().ctrl->parameters[static_cast<std::size_t>(i)].type;
    if (actual != type) {
        // Indexed by the AnimParamType value, so the order must match that enum.
        static const char* names[] = {"bool", "trigger", "int", "float"};
        warnOnce(a, "type " + std::string(name),
                 std::string(call) + ": \"" + std::string(name) + "\" is a " +
                     names[static_cast<int>(actual)] + " parameter");
        return -1;
    }
    return i;
}

// Describes the layer's current state; the default info is returned without a controller or for a
// layer out of range.
AnimatorStateInfo AnimatorOps::info(const Animator& a, std::size_t layer) {
    AnimatorStateInfo info;
    const Animator::Runtime& r = a.rt();
    if (!r.ctrl || layer >= r.layers.size()) return info;
    const AnimLayerRun& L = r.layers[layer];
    const AnimState& s = r.ctrl->layers[layer].states[static_cast<std::size_t>(L.state)];
    const double len = clipLength(s);
    const double rate = static_cast<double>(s.speed) * a.speed;
    info.name = s.name;
    // Length in played time: a 2 s clip at rate 0.5 reports 4 s. A rate of zero or less has no
    // such length, so the clip's own is given.
    info.length = static_cast<float>(rate > 0 ? len / rate : len);
    // Keeps counting past 1: 3 s into a 2 s clip gives 1.5, both for loops and for clips holding
    // their last frame.
    info.normalizedTime = static_cast<float>(L.time / len);
    info.speed = static_cast<float>(rate);
    info.loop = s.loop;
    return info;
}

// Runs one kind of hook on the behaviours of a state, in controller order. Any hook may switch
// states or destroy the animator, so callers must check both afterwards.
void AnimatorOps::callHooks(Animator& a, Hook hook, std::size_t layer, int state) {
    Ref<Animator> self(&a);
    // By index: a hook may switch controllers (the old layers are kept alive until the next step).
    const auto& list = a.rt().layers[layer].behaviours[static_cast<std::size_t>(state)];
    if (list.empty()) return;
    // Taken once, so later behaviours get the same info even if an earlier one switched states.
    const AnimatorStateInfo info = AnimatorOps::info(a, layer);
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!self) return;
        StateMachineBehaviour& b = *list[i];
        const int li = static_cast<int>(layer);
        switch (hook) {
            case Hook::Enter:
                b.OnStateEnter(a, info, li);
                break;
            case Hook::Update:
                b.OnStateUpdate(a, info, li);
                break;
            case Hook::Exit:
                b.OnStateExit(a, info, li);
                break;
        }
    }
}

// Leaves the layer's current state and enters `state`, also when both are the same, which restarts
// it. On a stopped animator no hooks run; the state is only selected and OnEnable runs its enter
// hook later.
void AnimatorOps::changeState(Animator& a, std::size_t layer, int state, float normalizedTime) {
    Animator::Runtime& r = a.rt();
    const bool running = a.isRunning();
    {
        AnimLayerRun& L = r.layers[layer];
        if (L.entered && running) {
            // Cleared before the hook runs, so an exit hook that calls Play does not run the exit
            // hooks a second time.
            L.entered = false;
            const std::uint64_t gen = r.generation;
            callHooks(a, Hook::Exit, layer, L.state);
            // An exit hook that switched states itself has the last word.
            if (r.generation != gen || layer >= r.layers.size()) return;
        }
    }
    // Looked up again, because the exit hook ran in between.
    AnimLayerRun& L = r.layers[layer];
    const AnimState& s = r.ctrl->layers[layer].states[static_cast<std::size_t>(state)];
    L.state = state;
    // Start position in clip seconds: 0.5 on a 2 s clip starts at 1 s. Both ends of the step are
    // equal, so no exit time counts as crossed in a loop yet.
    L.time = L.lastFrom = static_cast<double>(normalizedTime) * clipLength(s);
    L.fresh = true;
    L.entered = false;
    ++r.generation;
    if (running) {
        // Set before the hook, so an enter hook that switches on at once gives this state its exit
        // hook.
        L.entered = true;
        callHooks(a, Hook::Enter, layer, state);
    }
}

// Looks up the targets of a state's tracks the first time the state is shown. Each failure is
// logged and leaves that track off, while the other tracks still play.
void AnimatorOps::bindState(Animator& a, std::size_t layer, int state) {
    Animator::Runtime& r = a.rt();
    AnimLayerRun& L = r.layers[layer];
    const auto si = static_cast<std::size_t>(state);
    if (L.bound[si]) return;
    // Marked before the lookups, so failed ones are not repeated every frame. A child added later
    // is found only after Rebind.
    L.bound[si] = true;
    const AnimState& s = r.ctrl->layers[layer].states[si];
    const AnimationClip& clip = *s.clip;
    // Filled in place: a recycled runtime keeps the list's room.
    std::vector<AnimBinding> out = std::move(L.bindings[si]);
    out.clear();
    out.resize(clip.tracks.size());
    for (std::size_t i = 0; i < clip.tracks.size(); ++i) {
        const AnimTrack& t = clip.tracks[i];
        AnimBinding& b = out[i];
        GameObject* target = findByPath(a.gameObject(), t.path);
        if (!target) {
            const std::string where = clip.file + ": " + t.where;
            warnOnce(a, where, where + ": no child object at \"" + t.path + "\"");
            continue;
        }
        b.object = target;
        if (t.property == AnimProperty::Field || t.property == AnimProperty::Enabled) {
            Component* c = componentOfClass(target, t.component);
            if (!c) {
                const std::string where = clip.file + ": " + t.where;
                warnOnce(a, where, where + ": \"" + target->path() + "\" has no " + t.component);
                continue;
            }
            b.component = c;
            if (t.property == AnimProperty::Field) {
                b.field = c->classInfo().findField(t.field);
                if (!b.field) {
                    const std::string where = clip.file + ": " + t.where;
                    warnOnce(
                        a, where,
                        where + ": " + c->classInfo().name + " has no field \"" + t.field + "\"");
                    continue;
                }
                // Field name and value kind must both match for the direct path; anything else on
                // a SpriteRenderer goes through reflection.
                if (dynamic_cast<SpriteRenderer*>(c)) {
                    if (t.field == "sprite" && t.kind == AnimValueKind::String)
                        b.fast = AnimBinding::Fast::Sprite;
                    else if (t.field == "color" && t.kind == AnimValueKind::Color)
                        b.fast = AnimBinding::Fast::Color;
                }
            }
        }
        b.ok = true;
    }
    r.layers[layer].bindings[si] = std::move(out);
}

// Writes one track's value at a clip time. SetActive, setEnabled and field loads can run other
// code, which is why applyPose checks the animator again before each track.
void AnimatorOps::write(Animator& a, const AnimTrack& t, AnimBinding& b, double time,
                        const AnimationClip& clip) {
    GameObject* o = b.object.get();
    // The target was destroyed after binding; the track is passed over without a message.
    if (!o) return;
    Component* c = nullptr;
    if (t.property == AnimProperty::Field || t.property == AnimProperty::Enabled) {
        c = b.component.get();
        if (!c) return;
    }
    float v[4];
    t.sample(time, v);
    // Bool and string values come from the key in force, while the numbers in `v` may lie between
    // two keys.
    const AnimKey& key = t.keys[t.keyAt(time)];
    Transform& tr = o->transform();
    switch (t.property) {
        case AnimProperty::Active:
            o->SetActive(key.b);
            break;
        case AnimProperty::Enabled:
            c->setEnabled(key.b);
            break;
        // Only real changes are written: physics takes any write to a transform for a teleport.
        case AnimProperty::Position:
        case AnimProperty::Scale: {
            Vec3 p = t.property == AnimProperty::Position ? tr.localPosition() : tr.localScale();
            // A two-component track leaves z as it is: keys (3, 4) on a position with z 5 write
            // (3, 4, 5).
            Vec3 n{v[0], v[1], t.kind == AnimValueKind::Vector3 ? v[2] : p.z};
            if (n.x == p.x && n.y == p.y && n.z == p.z) break;
            if (t.property == AnimProperty::Position)
                tr.setLocalPosition(n);
            else
                tr.setLocalScale(n);
            break;
        }
        case AnimProperty::Rotation:
            if (tr.localRotation() != v[0]) tr.setLocalRotation(v[0]);
            break;
        case AnimProperty::Field: {
            if (b.fast == AnimBinding::Fast::Sprite) {
                auto* sr = static_cast<SpriteRenderer*>(c);
                // Compared first, so that the string is copied only when the sprite changes.
                if (sr->sprite != key.s) sr->sprite = key.s;
                break;
            }
            if (b.fast == AnimBinding::Fast::Color) {
                static_cast<SpriteRenderer*>(c)->color = Color{v[0], v[1], v[2], v[3]};
                break;
            }
            NoReferences ctx;
            std::string why;
            if (!b.field->load(c, valueJson(t, key, v), ctx, why)) {
                // A refused value turns the track off, since the next frames would most likely
                // fail in the same way; binding the state again gives it another chance.
                b.ok = false;
                const std::string where = clip.file + ": " + t.where;
                warnOnce(a, where, where + ": " + c->classInfo().name + "." + t.field + ": " + why);
            }
            break;
        }
    }
}

// Writes the current states' poses, layer by layer, so where two layers key the same property the
// later one shows.
void AnimatorOps::applyPose(Animator& a) {
    Animator::Runtime& r = a.rt();
    // Reached again when a written property runs code that calls Play; the outer call sees the
    // changed generation and starts another pass.
    if (r.applying || !r.ctrl) return;
    r.applying = true;
    Ref<Animator> self(&a);
    // Writing a property can run hooks (an object switched on or off) that switch states; the
    // pose is then written again for the new states, a few times at most.
    for (int pass = 0; pass < 3; ++pass) {
        const std::uint64_t gen = r.generation;
        for (std::size_t li = 0; li < r.layers.size() && r.generation == gen; ++li) {
            const int state = r.layers[li].state;
            bindState(a, li, state);
            const AnimState& s = r.ctrl->layers[li].states[static_cast<std::size_t>(state)];
            const double t = clipTime(s, r.layers[li].time);
            const AnimationClip& clip = *s.clip;
            for (std::size_t i = 0; i < clip.tracks.size(); ++i) {
                if (!self || r.generation != gen || !a.isRunning()) break;
                AnimBinding& b = r.layers[li].bindings[static_cast<std::size_t>(state)][i];
                if (b.ok) write(a, clip.tracks[i], b, t, clip);
            }
        }
        // An unchanged generation means that the whole pose was written for the states now
        // playing, so no further pass is needed.
        if (!self || !a.isRunning() || r.generation == gen) break;
    }
    // A destroyed animator has already given up its runtime, so the flag may only be touched while
    // it lives.
    if (self) r.applying = false;
}

// Calls the event's operation on every component of the animator's own object that has it; child
// objects are not asked.
void AnimatorOps::dispatch(Animator& a, const AnimEvent& e, const AnimationClip& clip) {
    GameObject* o = a.gameObject();
    // Handles first: a receiver may add or remove components.
    std::vector<Ref<Component>> receivers;
    receivers.reserve(o->components().size());
    for (const auto& c : o->components()) receivers.emplace_back(c.get());
    bool any = false;
    for (const Ref<Component>& ref : receivers) {
        Component* c = ref.get();
        // An earlier receiver may have destroyed this component.
        if (!c) continue;
        if (const OpBase* op = c->classInfo().findOp(e.function)) {
            any = true;
            op->call(c, e.arg);
        }
    }
    if (!any)
        warnOnce(a, "event " + e.function,
                 "animation event \"" + e.function + "\" of " + clip.file +
                     ": no component of the object has that operation");
}

// Fires the events between two state times, in order. Returns false as soon as an event stopped or
// destroyed the animator or switched a state; the caller must then not go on with this state.
bool AnimatorOps::fireEvents(Animator& a, std::size_t layer, double from, double to,
                             bool inclusive) {
    Animator::Runtime& r = a.rt();
    const AnimState& s =
        r.ctrl->layers[layer].states[static_cast<std::size_t>(r.layers[layer].state)];
    const std::shared_ptr<const AnimationClip> clip = s.clip;  // kept while events run
    if (clip->events.empty()) return true;
    Ref<Animator> self(&a);
    const std::uint64_t gen = r.generation;
    // The start is left out because the previous step already fired events up to its end; only a
    // fresh state includes it. A step from 0.5 to 0.52 thus skips an event at 0.5, while one at 0
    // fires on the first step of a state.
    const double lo = inclusive ? from - kTimeSlack : from + kTimeSlack;
    const double hi = to + kTimeSlack;
    const double len = clip->length;
    // Passes are counted in doubles: a clip's length is at least a millisecond, so this stays
    // exact for any time a session reaches.
    double first = 0, last = 0;
    if (s.loop) {
        // Pass numbers touched by the step. For a 1 s loop stepping from 0.99 to 1.01 they are 0
        // and 1, so an event at 0 is due at 1.0 and fires as the loop wraps. Without looping there
        // is only pass 0.
        first = std::max(0.0, std::floor(lo / len));
        last = std::floor(hi / len);
        // Drops the oldest passes and keeps the latest, so the events nearest the new time still
        // fire.
        if (last - first > kMaxLoopsPerStep) first = last - kMaxLoopsPerStep;
    }
    for (int pass = 0; first + pass <= last; ++pass) {
        const double base = (first + pass) * len;
        for (const AnimEvent& e : clip->events) {
            const double at = base + e.time;
            // Half-open range: an event on the border of two steps belongs to the first of them.
            if (at <= lo || at > hi) continue;
            dispatch(a, e, *clip);
            // The rest of this pass belongs to a state that still plays on a running animator.
            if (!self || !a.isRunning() || r.generation != gen) return false;
        }
    }
    return true;
}

// Takes at most one transition: the any-state ones are tried first, then the state's own, and the
// first ready one in controller order wins.
bool AnimatorOps::takeTransition(Animator& a, std::size_t layer) {
    Animator::Runtime& r = a.rt();
    const AnimLayer& def = r.ctrl->layers[layer];
    AnimLayerRun& L = r.layers[layer];
    const AnimState& s = def.states[static_cast<std::size_t>(L.state)];
    const double len = clipLength(s);
    // The last step in passes, since exit times are given that way: 0.4 s into a 0.5 s clip is
    // 0.8.
    const double fromNorm = L.lastFrom / len, toNorm = L.time / len;
    // Every condition must hold, and the exit time too if there is one. A transition with neither
    // is ready at once.
    auto ready = [&](const AnimTransition& t) {
        for (const AnimCondition& c : t.conditions)
            if (!conditionHolds(c, r.params)) return false;
        return !t.hasExitTime || exitTimeReached(t.exitTime, fromNorm, toNorm, s.loop);
    };
    const AnimTransition* chosen = nullptr;
    for (const AnimTransition& t : def.anyState) {
        // Without this an any-state transition whose condition stays true would restart its own
        // target every frame.
        if (t.to == L.state && !t.canTransitionToSelf) continue;
        if (ready(t)) {
            chosen = &t;
            break;
        }
    }
    if (!chosen)
        for (const AnimTransition& t : s.transitions)
            if (ready(t)) {
                chosen = &t;
                break;
            }
    if (!chosen) return false;
    // The triggers it tested are used up.
    for (const AnimCondition& c : chosen->conditions)
        if (r.ctrl->parameters[static_cast<std::size_t>(c.parameter)].type ==
            AnimParamType::Trigger)
            r.params[static_cast<std::size_t>(c.parameter)] = 0;
    // Triggers are cleared before the switch, so one set again by an exit or enter hook stays set
    // for a later transition. Triggers tested only by transitions that were not chosen also stay
    // set.
    changeState(a, layer, chosen->to, chosen->offset);
    return true;
}

// ---------------------------------------------------------------------------------------------
// The step.

void Animator::advance(float dt) {
    // One frame for this animator. The pose is written after all layers have moved, so hooks and
    // events run before the new values appear.
    Runtime& r = rt();
    if (!AnimatorOps::ensureBound(*this)) return;
    // The hooks of the last step have returned by now, so nothing uses the replaced layers any
    // more.
    r.retired.clear();
    Ref<Animator> self(this);
    for (std::size_t li = 0; li < r.layers.size(); ++li) {
        if (!self || !isRunning() || !r.ctrl) return;
        // Catches states whose enter hook is still due, such as the default states after the
        // controller was changed on a running animator.
        if (!r.layers[li].entered) {
            r.layers[li].entered = true;
            AnimatorOps::callHooks(*this, Hook::Enter, li, r.layers[li].state);
            if (!self || !isRunning() || li >= r.layers.size()) return;
        }
        // Transitions look at the parameters as this frame's updates left them and at where the
        // last step ended, so a state's last frame is shown before an exit-time switch.
        AnimatorOps::takeTransition(*this, li);
        if (!self || !isRunning() || li >= r.layers.size()) return;

        // Fetched after the transition: a state just switched to is moved on by this frame too,
        // from its offset.
        AnimLayerRun& L = r.layers[li];
        const AnimState& s = r.ctrl->layers[li].states[static_cast<std::size_t>(L.state)];
        const double from = L.time;
        // A negative or broken speed holds the state still; an absurd one is cut.
        double rate = static_cast<double>(s.speed) * speed;
        rate = rate > 0 ? std::min(rate, kMaxSpeed) * dt : 0;
        const double to = from + rate;
        // Read before the flag is cleared below.
        const bool inclusive = L.fresh;
        // The new time is stored before events fire, so that an event calling Play sets the final
        // position and is not overwritten afterwards.
        L.lastFrom = from;
        L.time = to;
        L.fresh = false;
        const std::uint64_t gen = r.generation;
        const int state = L.state;
        if (!AnimatorOps::fireEvents(*this, li, from, to, inclusive)) {
            if (!self || !isRunning()) return;
            continue;  // an event switched states: the new state starts with the next step
        }
        // If anything switched states during the events, `state` may no longer be playing and gets
        // no update hook.
        if (r.generation == gen) AnimatorOps::callHooks(*this, Hook::Update, li, state);
    }
    if (self && isRunning()) AnimatorOps::applyPose(*this);
}

// ---------------------------------------------------------------------------------------------
// Hooks.

void Animator::Awake() {
    // Binds early so that parameters and state can be read before the first OnEnable.
    AnimatorOps::ensureBound(*this);
}

// Joins the animation step, runs the enter hooks that are due and shows the pose at once instead
// of at the next step.
void Animator::OnEnable() {
    Runtime& r = rt();
    // On a later enable the default states start over, unless the state is to be kept or one was
    // chosen by Play or Rebind while stopped. Parameters keep their values in each case.
    const bool restart = r.everRan && !keepStateOnDisable && !r.changedWhileStopped;
    r.everRan = true;
    r.changedWhileStopped = false;
    AnimationSystem::instance().add(this);
    if (!AnimatorOps::ensureBound(*this)) return;
    Ref<Animator> self(this);
    if (restart) {
        for (std::size_t li = 0; li < r.layers.size() && self && isRunning(); ++li) {
            r.layers[li].entered = false;  // it was left while stopped: no exit hook now
            AnimatorOps::changeState(*this, li, r.ctrl->layers[li].defaultState, 0);
        }
    }
    for (std::size_t li = 0; li < r.layers.size() && self && isRunning(); ++li) {
        // Layers restarted above, and those kept across a disable, were entered already and do not
        // get a second enter hook.
        if (r.layers[li].entered) continue;
        r.layers[li].entered = true;
        AnimatorOps::callHooks(*this, Hook::Enter, li, r.layers[li].state);
    }
    if (self && isRunning()) AnimatorOps::applyPose(*this);
}

// Only leaves the step: states, times and parameters stay, and no exit hooks run. What happens to
// them is decided by the next OnEnable.
void Animator::OnDisable() {
    AnimationSystem::instance().remove(this);
}

void Animator::dropSpareRuntimes() {
    AnimatorOps::dropSpareRuntimes();
}

// Repeats the removal for an animator destroyed without being disabled first; it has no effect on
// one that already left.
void Animator::OnDestroy() {
    AnimationSystem::instance().remove(this);
}

// ---------------------------------------------------------------------------------------------
// Parameters.

void Animator::SetBool(std::string_view name, bool value) {
    int i = AnimatorOps::parameter(*this, name, AnimParamType::Bool, "SetBool");
    if (i >= 0) rt().params[static_cast<std::size_t>(i)] = value ? 1.0f : 0.0f;
}
bool Animator::GetBool(std::string_view name) const {
    int i = AnimatorOps::parameter(*this, name, AnimParamType::Bool, "GetBool");
    // An unknown name or wrong type reads as false, after parameter has logged it.
    return i >= 0 && rt().params[static_cast<std::size_t>(i)] != 0;
}
void Animator::SetTrigger(std::string_view name) {
    int i = AnimatorOps::parameter(*this, name, AnimParamType::Trigger, "SetTrigger");
    // Stays set until a transition that tests it is taken or ResetTrigger is called, even across
    // many frames.
    if (i >= 0) rt().params[static_cast<std::size_t>(i)] = 1;
}
void Animator::ResetTrigger(std::string_view name) {
    int i = AnimatorOps::parameter(*this, name, AnimParamType::Trigger, "ResetTrigger");
    if (i >= 0) rt().params[static_cast<std::size_t>(i)] = 0;
}
bool Animator::IsTriggerSet(std::string_view name) const {
    int i = AnimatorOps::parameter(*this, name, AnimParamType::Trigger, "IsTriggerSet");
    return i >= 0 && rt().params[static_cast<std::size_t>(i)] != 0;
}
void Animator::SetInteger(std::string_view name, int value) {
    int i = AnimatorOps::parameter(*this, name, AnimParamType::Int, "SetInteger");
    // Stored as a float, which holds every whole number exactly up to 16,777,216.
    if (i >= 0) rt().params[static_cast<std::size_t>(i)] = static_cast<float>(value);
}
int Animator::GetInteger(std::string_view name) const {
    int i = AnimatorOps::parameter(*this, name, AnimParamType::Int, "GetInteger");
    return i >= 0 ? static_cast<int>(rt().params[static_cast<std::size_t>(i)]) : 0;
}
void Animator::SetFloat(std::string_view name, float value) {
    int i = AnimatorOps::parameter(*this, name, AnimParamType::Float, "SetFloat");
    if (i >= 0) rt().params[static_cast<std::size_t>(i)] = value;
}
float Animator::GetFloat(std::string_view name) const {
    int i = AnimatorOps::parameter(*this, name, AnimParamType::Float, "GetFloat");
    return i >= 0 ? rt().params[static_cast<std::size_t>(i)] : 0.0f;
}

// ---------------------------------------------------------------------------------------------
// Playback control.

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    // Switches to a named state at once, without waiting for transitions. A negative layer means
    // each layer that has a state of that name; playing the current state restarts it.
    Runtime& r = rt();
    if (!AnimatorOps::ensureBound(*this)) {
        AnimatorOps::warnOnce(*this, "no controller",
                              "Play(\"" + std::string(state) + "\"): no usable controller");
        return;
    }
    // From the start up to a million passes in; anything else (NaN included) is the start.
    if (!(normalizedTime >= 0)) normalizedTime = 0;
    // The bound keeps the start time finite, even for infinity.
    normalizedTime = std::min(normalizedTime, 1e6f);
    bool found = false;
    Ref<Animator> self(this);
    for (std::size_t li = 0; li < r.layers.size() && self; ++li) {
        if (layer >= 0 && li != static_cast<std::size_t>(layer)) continue;
        const int s = r.ctrl->layers[li].findState(state);
        // Not yet an error: another layer may have the state. A message is logged only when none
        // did.
        if (s < 0) continue;
        found = true;
        AnimatorOps::changeState(*this, li, s, normalizedTime);
    }
    if (!self) return;
    if (!found) {
        const std::string where = layer >= 0 ? " in layer " + std::to_string(layer) : "";
        AnimatorOps::warnOnce(*this, "state " + std::string(state),
                              "controller \"" + controller + "\" has no state \"" +
                                  std::string(state) + "\"" + where);
        return;
    }
    if (isRunning())
        AnimatorOps::applyPose(*this);
    else
        r.changedWhileStopped = true;
}

// There is no blending: the duration is ignored and the switch is immediate, as with Play.
void Animator::CrossFade(std::string_view state, float duration, int layer, float normalizedTime) {
    (void)duration;
    Play(state, layer, normalizedTime);
}

// Looks up the tracks' targets anew and restarts the default states; needed after child objects or
// components were added or replaced. Parameters keep their values, and problems already logged are
// not logged again.
void Animator::Rebind() {
    Runtime& r = rt();
    if (!AnimatorOps::ensureBound(*this)) return;
    Ref<Animator> self(this);
    for (std::size_t li = 0; li < r.layers.size() && self; ++li) {
        // Only the marks are cleared; bindState refills a state's list when that state is next
        // shown.
        std::fill(r.layers[li].bound.begin(), r.layers[li].bound.end(), false);
        AnimatorOps::changeState(*this, li, r.ctrl->layers[li].defaultState, 0);
    }
    if (!self) return;
    if (isRunning())
        AnimatorOps::applyPose(*this);
    else
        r.changedWhileStopped = true;
}

// ---------------------------------------------------------------------------------------------
// Reading.

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    // Binds first, so a state can be read before the animator ever ran: it is then the default
    // state at time 0.
    AnimatorOps::ensureBound(*this);
    if (layer < 0) return {};
    return AnimatorOps::info(*this, static_cast<std::size_t>(layer));
}
std::string Animator::currentStateName(int layer) const {
    return GetCurrentAnimatorStateInfo(layer).name;
}
bool Animator::IsName(std::string_view state, int layer) const {
    // Without a controller the answer is false, even though the info would then have a name to
    // compare.
    return hasController() && GetCurrentAnimatorStateInfo(layer).IsName(state);
}
float Animator::currentStateLength(int layer) const {
    return GetCurrentAnimatorStateInfo(layer).length;
}
float Animator::normalizedTime(int layer) const {
    return GetCurrentAnimatorStateInfo(layer).normalizedTime;
}
int Animator::layerCount() const {
    return AnimatorOps::ensureBound(*this) ? static_cast<int>(rt().layers.size()) : 0;
}
bool Animator::hasController() const {
    return AnimatorOps::ensureBound(*this);
}

std::string Animator::currentSpriteName() const {
    GameObject* o = gameObject();
    // Reads what the renderer holds now, not the clip: the object's own renderer first, then one
    // below it, and an empty name when there is none.
    if (!o) return {};
    SpriteRenderer* sr = o->GetComponent<SpriteRenderer>();
    if (!sr) sr = o->GetComponentInChildren<SpriteRenderer>(true);
    return sr ? sr->sprite : std::string();
}

}  // namespace md
