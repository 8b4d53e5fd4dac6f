/*
 * Runs the game world: each frame advances the clocks, then runs component hooks, routines,
 * delayed calls, destruction and scene changes in a fixed order. Objects enter through register_
 * and activate; they leave through the destroy queue and destroyNow, or with their scene. Hooks
 * may add or remove things while a list is being walked, so removal leaves a null or a dead mark,
 * walks skip those, and a later pass closes the gaps. Objects and components remember their slots
 * in the lists, and those slots must be kept in step with every move.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <functional>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/MainQueue.h"
#include "engine/core/Pool.h"
#include "engine/core/SceneLoader.h"

namespace md {

// A running routine. The owner pointer is safe because an entry ends before its owner is
// deactivated or destroyed.
struct RoutineEntry {
    // Frame resumes on the next frame, Seconds once time_ reaches wakeTime, and Until once the
    // predicate, asked once a frame, returns true.
    enum class WaitKind { Frame, Seconds, Until };
    Component* owner = nullptr;
    std::string name;
    RoutineId id = 0;
    // The coroutine this record owns and must destroy. `current` is only the handle to resume
    // next, which routineSetCurrent can point elsewhere.
    Routine::Handle top;
    std::coroutine_handle<> current;
    WaitKind wait = WaitKind::Frame;
    double wakeTime = 0;
    std::function<bool()> until;
    // The frame number of the latest step. It keeps a routine started during this frame's Update
    // from stepping again when runRoutines comes round.
    std::int64_t lastStepFrame = -1;
    // True while the routine's code is on the stack; its coroutine must not be destroyed then.
    bool running = false;
    bool finished = false;
    // Ended, and already taken off the owner's routineCount_. The record stays in the list until
    // runRoutines removes it.
    bool dead = false;
};

namespace detail {
void routineWaitSeconds(RoutineEntry* e, double seconds) {
    if (!e) return;
    e->wait = RoutineEntry::WaitKind::Seconds;
    // A negative or NaN wait counts as zero. The wake time is on the scaled clock, so the wait
    // does not advance while timeScale_ is 0.
    e->wakeTime = Engine::get().time() + (seconds > 0 ? seconds : 0);
}
void routineWaitFrame(RoutineEntry* e) {
    if (e) e->wait = RoutineEntry::WaitKind::Frame;
}
void routineWaitUntil(RoutineEntry* e, std::function<bool()> predicate) {
    if (!e) return;
    e->wait = RoutineEntry::WaitKind::Until;
    e->until = std::move(predicate);
}
void routineSetCurrent(RoutineEntry* e, std::coroutine_handle<> current) {
    if (e) e->current = current;
}
void routineFinished(RoutineEntry* e) {
    if (e) e->finished = true;
}
void* routineFrameAllocate(std::size_t bytes) {
    return pool::allocate(bytes);
}
void routineFrameRelease(void* frame, std::size_t bytes) noexcept {
    pool::release(frame, bytes);
}
}  // namespace detail

namespace {

// Clocks are compared with a little slack: sixty frames of 1/60 s must make one second.
constexpr double kTimeSlack = 1e-6;
// A frame longer than this (a debugger stop, a stalled disk) is cut so the fixed steps do not
// spiral.
constexpr double kMaxFrameDelta = 0.25;

// The transparent hash lets the tag map be searched with a string_view without building a
// std::string first.
struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct InvokeEntry {
    Component* owner;
    // Looked up once when the call is requested, so firing it needs no search by name.
    const OpBase* op;
    double due;
    double interval;  // < 0: once
    // Request order, used to order calls that are due at the same moment.
    std::uint64_t seq;
    bool dead;
};

struct DelayedDestroy {
    // The reference turns empty when the object dies earlier by another path, and the entry is
    // then dropped.
    Ref<Object> target;
    double due;
};

struct AsyncLoad {
    std::shared_ptr<SceneLoadOperation> op;
    // 0 when just requested, 1 when the scene is to be built, 2 when it is built and waiting to be
    // entered.
    int stage = 0;
    // The built objects, which belong to this load and are outside the world until enterScene
    // registers them; reset deletes them if that never happens.
    std::vector<GameObject*> roots;
};

enum ListKind { kUpdate = 0, kFixed = 1, kLate = 2 };

}  // namespace

struct Engine::Impl {
    // Indexed by ListKind, as is Component::listSlot_. An entry may be null until compactLists
    // runs, and listHoles counts those nulls.
    std::vector<Component*> lists[3];
    int listHoles[3] = {0, 0, 0};
    int objectHoles = 0;
    std::unordered_map<std::string, std::vector<GameObject*>, StringHash, std::equal_to<>> tags;
    int tagHoles = 0;
    // Components whose Start is still to run. Entries may be null after forgetQueuedStart.
    std::vector<Component*> startQueue;
    std::vector<Ref<Object>> destroyQueue;
    std::vector<DelayedDestroy> delayedDestroys;
    std::vector<std::unique_ptr<RoutineEntry>> routines;
    RoutineId nextRoutineId = 1;
    std::vector<InvokeEntry> invokes;
    std::uint64_t nextInvokeSeq = 0;
    std::vector<std::size_t> dueScratch;
    std::vector<EngineSystem*> systems;
    std::string pendingScene;
    bool hasPendingScene = false;
    std::vector<AsyncLoad> asyncLoads;
    std::vector<GameObject*> treeScratch;
    // Emptied lists for walks over a tree (hooks inside a walk may start another one).
    std::vector<std::vector<GameObject*>> spareTrees;
    // Records of ended routines, ready for the next ones.
    std::vector<std::unique_ptr<RoutineEntry>> spareRoutines;
};

namespace {

// A list for one walk over a tree, taken from the engine's spares and given back afterwards.
class TreeScratch {
  public:
    explicit TreeScratch(std::vector<std::vector<GameObject*>>& spares) : spares_(spares) {
        // The list is moved out of the spares, so a walk started by a hook inside this one gets a
        // different list. With no spare left, it begins with a new empty one.
        if (!spares_.empty()) {
            list_ = std::move(spares_.back());
            spares_.pop_back();
        }
    }
    ~TreeScratch() {
        // Cleared but not freed: the next walk reuses the capacity.
        list_.clear();
        spares_.push_back(std::move(list_));
    }
    TreeScratch(const TreeScratch&) = delete;
    TreeScratch& operator=(const TreeScratch&) = delete;
    std::vector<GameObject*>& list() { return list_; }

  private:
    std::vector<std::vector<GameObject*>>& spares_;
    std::vector<GameObject*> list_;
};

}  // namespace

Engine& Engine::get() {
    static Engine* engine = new Engine();  // lives until exit; components may touch it late
    return *engine;
}

Engine::Engine() : impl_(std::make_unique<Impl>()) {}

// ---------------------------------------------------------------------------------------------
// The frame.

void Engine::frame(double deltaSeconds) {
    Impl& m = *impl_;
    // Written as a negation so that NaN, which fails every comparison, becomes 0 along with
    // negative values.
    if (!(deltaSeconds >= 0)) deltaSeconds = 0;
    if (deltaSeconds > kMaxFrameDelta) deltaSeconds = kMaxFrameDelta;
    ++frameCount_;
    unscaledDelta_ = static_cast<float>(deltaSeconds);
    unscaledTime_ += deltaSeconds;
    // With timeScale_ at 0, time_ stands still and no fixed steps accumulate, but Update,
    // LateUpdate and routines waiting for a frame still run.
    delta_ = static_cast<float>(deltaSeconds * timeScale_);
    time_ += deltaSeconds * timeScale_;

    MainQueue::pump(unscaledTime_);
    for (EngineSystem* s : m.systems) s->inputStep();

    // Components created since the last frame start before the physics steps, so that nothing
    // meets a contact hook (a bullet its first touch) before its Start has set it up.
    runStarts();

    // 1. Fixed steps.
    fixedAccumulator_ += deltaSeconds * timeScale_;
    // Runs as many whole steps as the gathered time holds and carries the rest over. With
    // fixedDelta_ at 0.02 and nothing carried in, a frame of 0.25 runs 12 steps and keeps 0.01.
    // The slack allows a step when rounding leaves the sum a hair short.
    while (fixedAccumulator_ + kTimeSlack >= fixedDelta_) {
        fixedAccumulator_ -= fixedDelta_;
        inFixedStep_ = true;
        auto& fixed = m.lists[kFixed];
        // The count is taken before the walk, so components added by a FixedUpdate wait for the
        // next step. Access is by index because adding one may move the vector's storage.
        for (std::size_t i = 0, n = fixed.size(); i < n; ++i) {
            Component* c = fixed[i];
            // Null is the slot of a removed component. The started_ test keeps FixedUpdate from
            // running before Start.
            if (c && c->started_ && c->enabled_ && c->gameObject_->activeInHierarchy_)
                c->FixedUpdate();
        }
        // The systems step after the components, so they work with what FixedUpdate has just set.
        for (EngineSystem* s : m.systems) s->fixedStep(fixedDelta_);
        inFixedStep_ = false;
    }
    // A step taken on the slack can leave a tiny negative remainder.
    if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;

    // 2. Start of what the fixed steps created.
    runStarts();

    // 3. Update.
    auto& update = m.lists[kUpdate];
    for (std::size_t i = 0, n = update.size(); i < n; ++i) {
        Component* c = update[i];
        if (c && c->started_ && c->enabled_ && c->gameObject_->activeInHierarchy_) c->Update();
    }

    // 4. Routines, then delayed calls.
    runRoutines();
    runInvokes();

    // 5. Animation, LateUpdate, destruction, scene switch.
    for (EngineSystem* s : m.systems) s->animate(delta_);
    // LateUpdate comes after the animation step, so it can build on or override what that step
    // wrote.
    auto& late = m.lists[kLate];
    for (std::size_t i = 0, n = late.size(); i < n; ++i) {
        Component* c = late[i];
        if (c && c->started_ && c->enabled_ && c->gameObject_->activeInHierarchy_) c->LateUpdate();
    }

    if (!m.delayedDestroys.empty()) {
        auto& dd = m.delayedDestroys;
        for (std::size_t i = 0; i < dd.size();) {
            if (!dd[i].target) {
                dd.erase(dd.begin() + static_cast<std::ptrdiff_t>(i));
            } else if (time_ + kTimeSlack >= dd[i].due) {
                Object* o = dd[i].target.get();
                dd.erase(dd.begin() + static_cast<std::ptrdiff_t>(i));
                // The zero delay only puts the object in the destroy queue; the flush below
                // removes it in this same frame.
                destroy(o, 0);
            } else {
                ++i;
            }
        }
    }
    flushDestroyed();
    // The slots are renumbered here, once the frame's walks over the lists are over and no index
    // into them is in use.
    compactLists();

    advanceAsyncLoads();
    if (m.hasPendingScene) {
        // The request is cleared before the switch because a hook of the new scene may call
        // loadScene itself, and that request has to survive until the next frame.
        m.hasPendingScene = false;
        std::string name = std::move(m.pendingScene);
        std::string error;
        if (!switchScene(name, &error)) Log::error(error);
    }
    for (EngineSystem* s : m.systems) s->endOfFrame();
}

void Engine::runStarts() {
    auto& q = impl_->startQueue;
    // The size is read again each time, so a component created by one Start gets its own Start in
    // the same pass.
    for (std::size_t i = 0; i < q.size(); ++i) {
        Component* c = q[i];
        if (!c) continue;
        // Cleared even when Start is skipped: a component that is inactive now is queued again
        // when it is next enabled.
        c->startQueued_ = false;
        if (c->started_ || c->destroying_ || !c->isActiveAndEnabled()) continue;
        // Set before the call, so a Start that disables and enables its own component does not
        // queue a second one.
        c->started_ = true;
        c->Start();
    }
    q.clear();
}

// ---------------------------------------------------------------------------------------------
// Objects.

void Engine::register_(GameObject* o) {
    Impl& m = *impl_;
    // Once dormant_ is off, the engine reacts to setEnabled and active changes on this object. No
    // hook runs here; callers register a whole tree first and activate it afterwards.
    o->dormant_ = false;
    o->template_ = false;
    o->creationOrder_ = nextCreationOrder_++;
    o->worldSlot_ = static_cast<int>(objects_.size());
    objects_.push_back(o);
    auto& tagList = m.tags[o->tag_];
    o->tagSlot_ = static_cast<int>(tagList.size());
    tagList.push_back(o);
    for (auto& c : o->components_) {
        const ClassInfo& info = c->classInfo();
        const bool want[3] = {info.hasUpdate, info.hasFixedUpdate, info.hasLateUpdate};
        for (int k = 0; k < 3; ++k) {
            // A component that already has a slot is skipped, since a second entry would run its
            // hook twice a frame.
            if (!want[k] || c->listSlot_[k] >= 0) continue;
            c->listSlot_[k] = static_cast<int>(m.lists[k].size());
            m.lists[k].push_back(c.get());
        }
    }
}

// Takes the object and its components out of the lists by writing null into their slots. Erasing
// would shift later entries, which would make their stored slots wrong and upset a walk in
// progress.
void Engine::unregister(GameObject* o) {
    Impl& m = *impl_;
    if (o->worldSlot_ >= 0) {
        objects_[static_cast<std::size_t>(o->worldSlot_)] = nullptr;
        o->worldSlot_ = -1;
        ++m.objectHoles;
    }
    if (o->tagSlot_ >= 0) {
        auto it = m.tags.find(o->tag_);
        if (it != m.tags.end()) it->second[static_cast<std::size_t>(o->tagSlot_)] = nullptr;
        o->tagSlot_ = -1;
        ++m.tagHoles;
    }
    for (auto& c : o->components_) {
        for (int k = 0; k < 3; ++k) {
            if (c->listSlot_[k] < 0) continue;
            m.lists[k][static_cast<std::size_t>(c->listSlot_[k])] = nullptr;
            c->listSlot_[k] = -1;
            ++m.listHoles[k];
        }
    }
}

// Closes the gaps in place. The write position never passes the read position, survivors keep
// their order, and each gets its new slot. Lists without holes are left alone.
void Engine::compactLists() {
    Impl& m = *impl_;
    for (int k = 0; k < 3; ++k) {
        if (m.listHoles[k] == 0) continue;
        auto& list = m.lists[k];
        std::size_t w = 0;
        for (Component* c : list) {
            if (!c) continue;
            c->listSlot_[k] = static_cast<int>(w);
            list[w++] = c;
        }
        list.resize(w);
        m.listHoles[k] = 0;
    }
    if (m.objectHoles) {
        std::size_t w = 0;
        for (GameObject* o : objects_) {
            if (!o) continue;
            o->worldSlot_ = static_cast<int>(w);
            objects_[w++] = o;
        }
        objects_.resize(w);
        m.objectHoles = 0;
    }
    if (m.tagHoles) {
        for (auto& [tag, list] : m.tags) {
            std::size_t w = 0;
            for (GameObject* o : list) {
                if (!o) continue;
                o->tagSlot_ = static_cast<int>(w);
                list[w++] = o;
            }
            list.resize(w);
        }
        m.tagHoles = 0;
    }
}

// Appends the tree depth first, parents before children. destroyNow relies on this order when it
// deletes from the back.
static void collectTree(GameObject* root, std::vector<GameObject*>& out) {
    out.push_back(root);
    for (Transform* child : root->transform().children()) collectTree(child->gameObject(), out);
}

// Marks the objects of the whole subtree at the request, so destroying a child of an object that
// is already queued does nothing.
void Engine::markDestroying(GameObject* root) {
    root->destroying_ = true;
    for (Transform* child : root->transform_.children_) markDestroying(child->owner_);
}

// Brings a finished tree into the world in three steps: link it to the parent, register every
// object, then activate. By the first Awake, the whole tree is in the engine's lists. A null
// parent leaves a link made earlier untouched.
void Engine::adopt(GameObject* root, Transform* parent, bool worldPositionStays) {
    if (parent) root->transform_.SetParent(parent, worldPositionStays);
    TreeScratch scratch(impl_->spareTrees);
    std::vector<GameObject*>& tree = scratch.list();
    collectTree(root, tree);
    for (GameObject* o : tree) register_(o);
    Transform* p = root->transform_.parent_;
    // An object without a parent counts as having an active one.
    bool parentActive = !p || p->owner_->activeInHierarchy_;
    if (root->activeSelf_ && parentActive) activate(root);
}

GameObject* Engine::createObject(std::string name, Transform* parent) {
    auto* o = new GameObject(std::move(name));
    adopt(o, parent, false);
    return o;
}

GameObject* Engine::instantiate(const GameObject& original, Transform* parent,
                                bool worldPositionStays) {
    GameObject* copy = SceneBuilder::cloneTree(original);
    if (!parent) {
        // A copy without a parent has local values equal to world values, so the original's world
        // pose is written into them. Otherwise a copy of a child object would appear at its offset
        // from a parent it no longer has.
        copy->transform_.localPosition_ = original.transform_.position();
        copy->transform_.localRotation_ = original.transform_.rotation();
    }
    adopt(copy, parent, worldPositionStays);
    return copy;
}

GameObject* Engine::instantiate(const GameObject& original, Vec3 position, float rotationDeg,
                                Transform* parent) {
    GameObject* copy = SceneBuilder::cloneTree(original);
    if (parent) {
        copy->transform_.SetParent(parent, false);
    }
    // The world pose is set after parenting, so the parent's own pose is taken into account, and
    // before adopt, so Awake already sees it.
    copy->transform_.setPosition(position);
    copy->transform_.setRotation(rotationDeg);
    // The parent is already linked above, so adopt gets null and only registers and activates.
    adopt(copy, nullptr, false);
    return copy;
}

void Engine::activate(GameObject* root) {
    TreeScratch scratch(impl_->spareTrees);
    std::vector<GameObject*>& tree = scratch.list();
    // Marks what the switch turns on and lists it, parents before children.
    auto walk = [&tree](auto& self, GameObject* o) -> void {
        // An object switched off by itself stops the descent, and its children stay inactive too.
        // One that is already active is not visited again.
        if (!o->activeSelf_ || o->activeInHierarchy_) return;
        o->activeInHierarchy_ = true;
        tree.push_back(o);
        for (Transform* child : o->transform_.children_) self(self, child->owner_);
    };
    walk(walk, root);
    // The hooks run only after the whole tree is marked active, so an Awake can find any of these
    // objects by tag. The component count is read again each time because hooks may add
    // components; those are woken by componentAdded, and the flags prevent a second run.
    for (GameObject* o : tree) {
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            if (!o->activeInHierarchy_) break;  // a hook switched it off again
            Component* c = o->components_[i].get();
            if (c->destroying_) continue;
            if (!c->awoken_) {
                // Each flag is set before its hook, so a hook that switches the object off and on
                // does not cause the same Awake again.
                c->awoken_ = true;
                c->Awake();
            }
            // Checked afresh after Awake, which may have disabled the component, deactivated the
            // object or already caused OnEnable.
            if (c->enabled_ && !c->onEnableCalled_ && o->activeInHierarchy_) {
                c->onEnableCalled_ = true;
                c->OnEnable();
                if (!c->started_ && !c->startQueued_) {
                    c->startQueued_ = true;
                    impl_->startQueue.push_back(c);
                }
            }
        }
    }
}

// The mirror of activate: the whole tree is marked inactive first, then each OnDisable runs.
void Engine::deactivate(GameObject* root) {
    TreeScratch scratch(impl_->spareTrees);
    std::vector<GameObject*>& tree = scratch.list();
    auto walk = [&tree](auto& self, GameObject* o) -> void {
        if (!o->activeInHierarchy_) return;
        o->activeInHierarchy_ = false;
        tree.push_back(o);
        for (Transform* child : o->transform_.children_) self(self, child->owner_);
    };
    walk(walk, root);
    for (GameObject* o : tree) {
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            // Routines end for good here and do not resume when the object returns. Delayed calls
            // are left alone and still fire while it is inactive.
            if (c->routineCount_ > 0) stopRoutines(c, {}, 0, true);
            if (c->onEnableCalled_) {
                c->onEnableCalled_ = false;
                c->OnDisable();
            }
        }
    }
}

// Hooks follow the effective state, not the object's own switch. Switching on a child of an
// inactive parent does nothing yet; it comes on when activate walks down from the parent.
void Engine::objectActiveChanged(GameObject* o) {
    if (o->dormant_) return;
    Transform* p = o->transform_.parent_;
    bool parentActive = !p || p->owner_->activeInHierarchy_;
    bool now = o->activeSelf_ && parentActive;
    if (now && !o->activeInHierarchy_)
        activate(o);
    else if (!now && o->activeInHierarchy_)
        deactivate(o);
}

void Engine::componentEnabledChanged(Component* c, bool enabled) {
    GameObject* o = c->gameObject_;
    if (o->dormant_ || !o->activeInHierarchy_ || c->destroying_) return;
    // Awake is not needed here: activate and componentAdded run it even for a disabled component.
    // OnEnable may be called many times in a component's life, but Start is queued only until it
    // has run once.
    if (enabled && !c->onEnableCalled_) {
        c->onEnableCalled_ = true;
        c->OnEnable();
        if (!c->started_ && !c->startQueued_) {
            c->startQueued_ = true;
            impl_->startQueue.push_back(c);
        }
    } else if (!enabled && c->onEnableCalled_) {
        c->onEnableCalled_ = false;
        c->OnDisable();
    }
}

void Engine::componentAdded(GameObject* o, Component* c) {
    Impl& m = *impl_;
    const ClassInfo& info = c->classInfo();
    const bool want[3] = {info.hasUpdate, info.hasFixedUpdate, info.hasLateUpdate};
    for (int k = 0; k < 3; ++k) {
        if (!want[k]) continue;
        c->listSlot_[k] = static_cast<int>(m.lists[k].size());
        m.lists[k].push_back(c);
    }
    // On an inactive object the component just joins the lists, and activate wakes it later.
    if (!o->activeInHierarchy_) return;
    c->awoken_ = true;
    c->Awake();
    // Awake may already have caused OnEnable by disabling and enabling the component; the flag
    // keeps it from running twice.
    if (c->enabled_ && o->activeInHierarchy_ && !c->onEnableCalled_) {
        c->onEnableCalled_ = true;
        c->OnEnable();
        if (!c->started_ && !c->startQueued_) {
            c->startQueued_ = true;
            m.startQueue.push_back(c);
        }
    }
}

void Engine::tagChanged(GameObject* o, const std::string& oldTag) {
    Impl& m = *impl_;
    if (o->tagSlot_ >= 0) {
        // The object already carries its new tag, so the old slot has to be cleared through the
        // old name. It then joins the end of the new tag's list, behind objects tagged earlier.
        auto it = m.tags.find(oldTag);
        if (it != m.tags.end()) it->second[static_cast<std::size_t>(o->tagSlot_)] = nullptr;
        ++m.tagHoles;
    }
    auto& list = m.tags[o->tag_];
    o->tagSlot_ = static_cast<int>(list.size());
    list.push_back(o);
}

// Returns the first active object in the tag's list, which is the one that has been there longest.
// Inactive objects are passed over.
GameObject* Engine::findWithTag(std::string_view tag) const {
    auto it = impl_->tags.find(tag);
    if (it == impl_->tags.end()) return nullptr;
    for (GameObject* o : it->second)
        if (o && o->activeInHierarchy_) return o;
    return nullptr;
}

// Appends to `out` without clearing it, so the caller decides whether results add up.
void Engine::findAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const {
    auto it = impl_->tags.find(tag);
    if (it == impl_->tags.end()) return;
    for (GameObject* o : it->second)
        if (o && o->activeInHierarchy_) out.push_back(o);
}

void Engine::dontDestroyOnLoad(GameObject* object) {
    if (!object || object->dormant_) return;
    // The flag goes on the root because unloadScene looks only at roots: keeping one child keeps
    // its whole tree. reset does not honour it.
    object->transform_.root()->owner_->persistent_ = true;
}

// ---------------------------------------------------------------------------------------------
// Destruction.

void Engine::destroy(Object* object, float delaySeconds) {
    if (!object) return;
    Impl& m = *impl_;
    if (delaySeconds > 0) {
        // Nothing is marked yet, so the object lives normally and can still be destroyed sooner.
        // The delay runs on the scaled clock.
        m.delayedDestroys.push_back({Ref<Object>(object), time_ + delaySeconds});
        return;
    }
    if (auto* o = dynamic_cast<GameObject*>(object)) {
        if (o->template_) {
            Log::error("Destroy: " + o->name + " is a template; copies of it can be destroyed");
            return;
        }
        if (o->destroying_) return;
        markDestroying(o);
        // Only queued: the object stays in memory until flushDestroyed, so the caller and other
        // hooks can go on using it for the rest of the frame.
        m.destroyQueue.push_back(Ref<Object>(o));
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        if (c->destroying_) return;
        c->destroying_ = true;
        m.destroyQueue.push_back(Ref<Object>(c));
    }
}

void Engine::flushDestroyed() {
    Impl& m = *impl_;
    // The size is read again each time, so objects that an OnDestroy hook destroys go in this same
    // flush.
    for (std::size_t i = 0; i < m.destroyQueue.size(); ++i) {
        Object* o = m.destroyQueue[i].get();
        if (!o) continue;  // went with a destroyed parent
        if (auto* go = dynamic_cast<GameObject*>(o))
            destroyNow(go);
        else
            destroyComponentNow(static_cast<Component*>(o));
    }
    m.destroyQueue.clear();
}

void Engine::forgetQueuedStart(Component* c) {
    if (!c->startQueued_) return;
    // Entries are nulled rather than erased, which keeps the index valid if runStarts is walking
    // the queue.
    for (Component*& q : impl_->startQueue)
        if (q == c) q = nullptr;
    c->startQueued_ = false;
}

void Engine::destroyNow(GameObject* root) {
    // Works in passes over the whole tree: OnDisable, OnDestroy, removal from the engine,
    // deletion. All objects remain in memory until the last pass, so hooks can still reach the
    // others in the tree.
    TreeScratch scratch(impl_->spareTrees);
    std::vector<GameObject*>& tree = scratch.list();
    collectTree(root, tree);
    for (GameObject* o : tree) o->destroying_ = true;
    // OnDisable for what was running, then OnDestroy.
    for (GameObject* o : tree) {
        bool wasActive = o->activeInHierarchy_;
        // From here on startRoutine refuses this object and tag searches pass it over.
        o->activeInHierarchy_ = false;
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            c->destroying_ = true;
            if (c->routineCount_ > 0) stopRoutines(c, {}, 0, true);
            if (c->invokeCount_ > 0) cancelInvokes(c, {}, true);
            if (wasActive && c->onEnableCalled_) {
                c->onEnableCalled_ = false;
                c->OnDisable();
            }
        }
    }
    for (GameObject* o : tree)
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            // OnDestroy is paired with Awake: a component that was never active gets neither.
            if (c->awoken_) c->OnDestroy();
        }
    // Hooks may have added children; take the tree again before letting go of it.
    tree.clear();
    collectTree(root, tree);
    if (Transform* p = root->transform_.parent_) {
        auto& siblings = p->children_;
        // The parent's list must contain this transform; the two sides of the link always change
        // together.
        siblings.erase(std::find(siblings.begin(), siblings.end(), &root->transform_));
        root->transform_.parent_ = nullptr;
    }
    for (GameObject* o : tree) {
        // Done again for components that joined the tree during the hooks. Once the objects are
        // deleted, no routine, delayed call or queued start may still point at them.
        for (auto& c : o->components_) {
            c->destroying_ = true;
            if (c->routineCount_ > 0) stopRoutines(c.get(), {}, 0, true);
            if (c->invokeCount_ > 0) cancelInvokes(c.get(), {}, true);
            forgetQueuedStart(c.get());
        }
        unregister(o);
    }
    // From the back, so children are deleted before their parents.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) delete *it;
}

void Engine::destroyComponentNow(Component* c) {
    Impl& m = *impl_;
    GameObject* o = c->gameObject_;
    if (c->routineCount_ > 0) stopRoutines(c, {}, 0, true);
    if (c->invokeCount_ > 0) cancelInvokes(c, {}, true);
    if (c->onEnableCalled_) {
        c->onEnableCalled_ = false;
        c->OnDisable();
    }
    if (c->awoken_) c->OnDestroy();
    // OnDisable and OnDestroy run while the object may still be active, so they can start new
    // routines. These are stopped as well before the component goes.
    if (c->routineCount_ > 0) stopRoutines(c, {}, 0, true);
    if (c->invokeCount_ > 0) cancelInvokes(c, {}, true);
    forgetQueuedStart(c);
    for (int k = 0; k < 3; ++k) {
        if (c->listSlot_[k] < 0) continue;
        m.lists[k][static_cast<std::size_t>(c->listSlot_[k])] = nullptr;
        c->listSlot_[k] = -1;
        ++m.listHoles[k];
    }
    auto& comps = o->components_;
    for (auto it = comps.begin(); it != comps.end(); ++it)
        if (it->get() == c) {
            // The list owns its components, so erasing the entry deletes this one; c must not be
            // used afterwards.
            comps.erase(it);
            break;
        }
}

// ---------------------------------------------------------------------------------------------
// Routines.

RoutineId Engine::startRoutine(Component* owner, Routine routine, std::string_view name) {
    if (!routine) return 0;
    GameObject* o = owner->gameObject_;
    // Deactivation is what stops an object's routines, so one started on an inactive object would
    // miss that stop.
    if (!o || o->dormant_ || !o->activeInHierarchy_) {
        Log::error("StartCoroutine: " + (o ? o->path() : std::string("?")) +
                   " is inactive; the routine " + std::string(name) + " was not started");
        return 0;
    }
    std::unique_ptr<RoutineEntry> entry;
    if (auto& spare = impl_->spareRoutines; !spare.empty()) {
        entry = std::move(spare.back());
        spare.pop_back();
    } else {
        entry = std::make_unique<RoutineEntry>();
    }
    RoutineEntry* e = entry.get();
    // A reused record still holds the previous routine's values, so every field is set here. A
    // field added to RoutineEntry needs its reset in this block too.
    e->owner = owner;
    e->name.assign(name);
    e->id = impl_->nextRoutineId++;
    e->wait = RoutineEntry::WaitKind::Frame;
    e->wakeTime = 0;
    e->until = nullptr;
    e->running = false;
    e->finished = false;
    e->dead = false;
    // The record takes over ownership of the coroutine and becomes responsible for destroying it.
    // The promise gets a pointer back to the record, through which waits are noted.
    e->top = routine.release();
    e->top.promise().entry = e;
    e->current = e->top;
    e->lastStepFrame = frameCount_;
    // Counted and listed before the first step, so the routine can already be found and stopped
    // from inside that step. e stays valid when the list grows, because the list holds pointers to
    // the records.
    ++owner->routineCount_;
    impl_->routines.push_back(std::move(entry));
    // The first step runs now, inside the caller.
    e->running = true;
    e->current.resume();
    e->running = false;
    RoutineId id = e->id;
    if (e->finished || e->dead) {
        // If the step stopped the routine, stopRoutines has already lowered the count. The record
        // itself waits in the list for runRoutines.
        if (!e->dead) --owner->routineCount_;
        e->dead = true;
        if (e->top) e->top.destroy();
        e->top = {};
    }
    return id;
}

void Engine::stopRoutines(Component* owner, std::string_view name, RoutineId id, bool all) {
    for (auto& entry : impl_->routines) {
        RoutineEntry* e = entry.get();
        if (e->dead || e->owner != owner) continue;
        // `all` overrides both filters; otherwise a non-zero id decides, and the name counts only
        // when the id is 0.
        if (!all && (id ? e->id != id : e->name != name)) continue;
        // Marked rather than erased, because runRoutines may be in the middle of this list.
        e->dead = true;
        --owner->routineCount_;
        // A routine that stops itself is still on the stack: it is released after it yields.
        if (!e->running && e->top) {
            e->top.destroy();
            e->top = {};
        }
    }
}

// An empty name counts all of the owner's live routines.
int Engine::countRoutines(const Component* owner, std::string_view name) const {
    int n = 0;
    for (auto& e : impl_->routines)
        if (!e->dead && e->owner == owner && (name.empty() || e->name == name)) ++n;
    return n;
}

void Engine::runRoutines() {
    auto& rs = impl_->routines;
    bool anyDead = false;
    for (std::size_t i = 0; i < rs.size(); ++i) {
        RoutineEntry* e = rs[i].get();
        if (e->dead) {
            anyDead = true;
            continue;
        }
        // Skips routines that already took their step in this frame, including those started and
        // appended during this very loop.
        if (e->lastStepFrame == frameCount_) continue;
        bool due = false;
        switch (e->wait) {
            case RoutineEntry::WaitKind::Frame:
                due = true;
                break;
            case RoutineEntry::WaitKind::Seconds:
                // A wait of 0.5 begun at time_ 2.0 ends in the first frame whose time_ is 2.5 or
                // more, give or take the slack.
                due = time_ + kTimeSlack >= e->wakeTime;
                break;
            case RoutineEntry::WaitKind::Until:
                due = !e->until || e->until();
                break;
        }
        // The predicate is game code and may itself have stopped the routine, so dead is tested
        // again before resuming.
        if (!due || e->dead) continue;
        e->lastStepFrame = frameCount_;
        e->running = true;
        e->current.resume();
        e->running = false;
        if (e->finished && !e->dead) {
            e->dead = true;
            --e->owner->routineCount_;
        }
        if (e->dead) {
            anyDead = true;
            // Covers both endings: a routine that ran to its end, and one stopped during its own
            // step, whose coroutine stopRoutines left in place.
            if (e->top) e->top.destroy();
            e->top = {};
        }
    }
    if (anyDead) {
        // Ended records are kept for the next routines (a bounded number of them).
        constexpr std::size_t kSpareLimit = 1024;
        auto& spare = impl_->spareRoutines;
        std::size_t w = 0;
        for (std::size_t i = 0; i < rs.size(); ++i) {
            std::unique_ptr<RoutineEntry>& e = rs[i];
            // Live records move down over the gaps in their old order. A dead one that is still
            // running is kept for a later pass.
            if (!(e->dead && !e->running)) {
                if (w != i) rs[w] = std::move(e);
                ++w;
                continue;
            }
            if (e->top) {
                e->top.destroy();
                e->top = {};
            }
            // Dropping the predicate now releases whatever it captured instead of holding it until
            // the record is reused.
            e->until = nullptr;
            e->owner = nullptr;
            // Beyond the limit the record stays in its old slot and is freed when that slot is
            // overwritten or cut off.
            if (spare.size() < kSpareLimit) spare.push_back(std::move(e));
        }
        rs.resize(w);
    }
}

// ---------------------------------------------------------------------------------------------
// Named delayed calls.

void Engine::addInvoke(Component* owner, std::string_view opName, float delay, float interval) {
    const OpBase* op = owner->classInfo().findOp(opName);
    if (!op) {
        Log::error("Invoke: " + owner->classInfo().name + " has no operation \"" +
                   std::string(opName) + "\"");
        return;
    }
    // The component is about to go, and an entry added now would outlive it.
    if (owner->destroying_) return;
    double d = delay > 0 ? delay : 0;
    // A negative interval is stored as -1, meaning once. Zero stays zero and is turned into one
    // fixedDelta_ when the call repeats.
    double step = interval < 0 ? -1.0 : std::max(static_cast<double>(interval), 0.0);
    impl_->invokes.push_back({owner, op, time_ + d, step, impl_->nextInvokeSeq++, false});
    ++owner->invokeCount_;
}

void Engine::cancelInvokes(Component* owner, std::string_view op, bool all) {
    for (auto& inv : impl_->invokes) {
        if (inv.dead || inv.owner != owner) continue;
        if (!all && inv.op->name != op) continue;
        // Only marked, since an operation may cancel calls while runInvokes holds indices into
        // this list.
        inv.dead = true;
        --owner->invokeCount_;
    }
}

bool Engine::isInvoking(const Component* owner, std::string_view op, bool any) const {
    for (auto& inv : impl_->invokes)
        if (!inv.dead && inv.owner == owner && (any || inv.op->name == op)) return true;
    return false;
}

void Engine::runInvokes() {
    Impl& m = *impl_;
    auto& due = m.dueScratch;
    due.clear();
    // The due calls are gathered before any is made, so one requested by an operation waits for
    // the next frame even with no delay. New entries are only appended, which keeps the gathered
    // indices valid.
    for (std::size_t i = 0; i < m.invokes.size(); ++i)
        if (!m.invokes[i].dead && time_ + kTimeSlack >= m.invokes[i].due) due.push_back(i);
    std::sort(due.begin(), due.end(), [&](std::size_t a, std::size_t b) {
        const auto &x = m.invokes[a], &y = m.invokes[b];
        // The earliest due time goes first, and equal times go in the order of request. std::sort
        // does not keep equal elements in order by itself.
        return x.due != y.due ? x.due < y.due : x.seq < y.seq;
    });
    for (std::size_t idx : due) {
        InvokeEntry& inv = m.invokes[idx];
        if (inv.dead) continue;
        Component* owner = inv.owner;
        const OpBase* op = inv.op;
        if (inv.interval < 0) {
            // Settled before the call, so the operation sees itself as no longer pending and may
            // request itself again.
            inv.dead = true;
            --owner->invokeCount_;
        } else {
            // Repeats keep their own rhythm; a long frame does not fire a burst of catch-ups.
            inv.due += inv.interval > 0 ? inv.interval : fixedDelta_;
            // With an interval of 0.1, a due time of 1.0 and time_ at 1.35, the next due time of
            // 1.1 is raised to 1.35: one call in the next frame instead of three to catch up.
            if (inv.due < time_) inv.due = time_;
        }
        op->call(owner, {});  // may add entries: inv is not used after this
    }
    if (!due.empty())
        m.invokes.erase(std::remove_if(m.invokes.begin(), m.invokes.end(),
                                       [](const InvokeEntry& e) { return e.dead; }),
                        m.invokes.end());
}

// ---------------------------------------------------------------------------------------------
// Scenes.

void Engine::loadScene(std::string_view name) {
    // Only records the name; frame switches at its end. A second request in the same frame
    // replaces the first.
    impl_->pendingScene = std::string(name);
    impl_->hasPendingScene = true;
}

void Engine::unloadScene() {
    for (EngineSystem* s : impl_->systems) s->beforeSceneUnload();
    flushDestroyed();
    // The roots are copied out first, because destroying them changes objects_ and their hooks may
    // create more objects.
    std::vector<GameObject*> roots;
    for (GameObject* o : objects_)
        if (o && !o->transform_.parent_ && !o->persistent_) roots.push_back(o);
    for (GameObject* r : roots) {
        Ref<GameObject> alive(r);  // an earlier root's hooks may already have destroyed it
        if (alive) destroyNow(r);
    }
    // Takes what the hooks of the departing objects queued for destruction.
    flushDestroyed();
    compactLists();
}

bool Engine::switchScene(std::string_view name, std::string* error) {
    std::vector<GameObject*> roots;
    std::string err;
    // The new scene is built before the old one is touched, so a failed build leaves the current
    // scene running.
    if (!SceneBuilder::buildScene(name, roots, err)) {
        if (error) *error = err;
        return false;
    }
    enterScene(name, roots);
    return true;
}

// The old scene goes, the new one's objects join the world, and every creation hook of the new
// scene runs before any of its start hooks (those wait for the next frame).
void Engine::enterScene(std::string_view name, const std::vector<GameObject*>& roots) {
    unloadScene();
    // Set after the unload, so the old scene's last hooks run while the old name is still in
    // place.
    activeScene_ = std::string(name);
    ++sceneLoads_;
    for (GameObject* r : roots) {
        std::vector<GameObject*> tree;
        collectTree(r, tree);
        // All trees are registered before any is activated, and the systems hear sceneBuilt in
        // between, ahead of the first Awake.
        for (GameObject* o : tree) register_(o);
    }
    for (EngineSystem* s : impl_->systems) s->sceneBuilt(roots);
    for (GameObject* r : roots) {
        Ref<GameObject> alive(r);
        // A hook of an earlier root may have destroyed this one or already switched it on.
        if (alive && r->activeSelf_ && !r->activeInHierarchy_) activate(r);
    }
    for (EngineSystem* s : impl_->systems) s->afterSceneLoad();
}

bool Engine::loadSceneNow(std::string_view name, std::string* error) {
    std::string err;
    // Switches inside this call instead of at the end of the frame, so the current scene's objects
    // are gone when it returns true.
    bool ok = switchScene(name, &err);
    if (!ok && error) *error = err;
    return ok;
}

std::shared_ptr<SceneLoadOperation> Engine::loadSceneAsync(std::string_view name) {
    auto op = std::make_shared<SceneLoadOperation>();
    op->sceneName = std::string(name);
    // The engine and the caller share the operation: the caller watches its progress, and it
    // outlives the entry in this list.
    impl_->asyncLoads.push_back({op, 0, {}});
    return op;
}

// A background load reads and builds the scene over the following frames (progress 0.45, then
// 0.9) and switches to it at the end of the frame after that.
void Engine::advanceAsyncLoads() {
    auto& loads = impl_->asyncLoads;
    for (std::size_t i = 0; i < loads.size();) {
        AsyncLoad& l = loads[i];
        if (l.stage == 0) {
            l.op->progress = 0.45f;
            l.stage = 1;
            ++i;
        } else if (l.stage == 1) {
            std::string err;
            // The whole build happens within this one frame. On failure isDone is set as well, so
            // a waiting caller has to look at error to tell the two apart.
            if (!SceneBuilder::buildScene(l.op->sceneName, l.roots, err)) {
                l.op->error = err;
                l.op->isDone = true;
                Log::error(err);
                loads.erase(loads.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            l.op->progress = 0.9f;
            l.stage = 2;
            ++i;
        } else {
            // Everything needed is moved out and the entry erased before entering the scene: its
            // hooks may call loadSceneAsync, which can move the list and leave l dangling.
            auto op = l.op;
            std::vector<GameObject*> roots = std::move(l.roots);
            loads.erase(loads.begin() + static_cast<std::ptrdiff_t>(i));
            enterScene(op->sceneName, roots);
            op->progress = 1.0f;
            op->isDone = true;
        }
    }
}

// ---------------------------------------------------------------------------------------------

void Engine::addSystem(EngineSystem* system) {
    auto& s = impl_->systems;
    // Adding the same system twice has no effect. Systems are called in the order they were added
    // and are not owned here.
    if (std::find(s.begin(), s.end(), system) == s.end()) s.push_back(system);
}

void Engine::removeSystem(EngineSystem* system) {
    auto& s = impl_->systems;
    s.erase(std::remove(s.begin(), s.end(), system), s.end());
}

// Returns the engine to an empty world. Unlike unloadScene it also destroys the persistent
// objects, with their hooks, and then clears queues, clocks and the scene name. Routine ids keep
// counting up, so an old id cannot match a new routine.
void Engine::reset() {
    Impl& m = *impl_;
    for (EngineSystem* s : m.systems) s->beforeSceneUnload();
    flushDestroyed();
    std::vector<GameObject*> roots;
    for (GameObject* o : objects_)
        if (o && !o->transform_.parent_) roots.push_back(o);
    for (GameObject* r : roots) {
        Ref<GameObject> alive(r);
        if (alive) destroyNow(r);
    }
    flushDestroyed();
    for (auto& l : m.asyncLoads)
        for (GameObject* r : l.roots) SceneBuilder::deleteTree(r);
    m.asyncLoads.clear();
    for (auto& e : m.routines)
        if (e->top) e->top.destroy();
    m.routines.clear();
    m.invokes.clear();
    m.delayedDestroys.clear();
    m.startQueue.clear();
    m.destroyQueue.clear();
    m.hasPendingScene = false;
    compactLists();
    m.tags.clear();
    Resources::clear();
    MainQueue::clear();
    activeScene_.clear();
    sceneLoads_ = 0;
    delta_ = unscaledDelta_ = 0;
    timeScale_ = 1;
    time_ = unscaledTime_ = fixedAccumulator_ = 0;
    frameCount_ = 0;
    inFixedStep_ = false;
    // Last, so the systems reset against an engine that is already empty. They stay registered.
    for (EngineSystem* s : m.systems) s->reset();
}

}  // namespace md
