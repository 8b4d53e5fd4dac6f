#pragma once
// The running world and its frame. One frame, in this order:
//   0. the systems' input step (the on-screen controls take the frame's touches and keys), then
//      Start of every component created or first activated since the last frame;
//   1. fixed steps at 60 Hz, 0..n per frame from an accumulator: FixedUpdate of every running
//      component, then the systems' fixed step (physics and its contact hooks);
//   2. Start of whatever the fixed steps created;
//   3. Update of every running component, in scene order;
//   4. due timed routines, then due named delayed calls;
//   5. the systems' animation step, LateUpdate, deferred destruction, the scene switch.
// Drawing follows, outside this class. Time scale 0 pauses: Update still runs with a delta of 0,
// there are no fixed steps, and waits and delayed calls stand still.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"

namespace md {

// A part of the platform that joins the frame (physics, animation, rendering's visibility).
class EngineSystem {
  public:
    virtual ~EngineSystem() = default;
    virtual void inputStep() {}
    virtual void fixedStep(float dt) {}
    virtual void animate(float dt) {}
    virtual void endOfFrame() {}
    virtual void beforeSceneUnload() {}
    // A new scene's objects have joined the world, dormant still: nothing awake or enabled yet.
    virtual void sceneBuilt(const std::vector<GameObject*>& roots) {}
    virtual void afterSceneLoad() {}
    virtual void reset() {}
};

// Progress of a scene loaded in the background.
struct SceneLoadOperation {
    std::string sceneName;
    float progress = 0;  // 0 to 0.9 while loading; 1 once the scene is active
    bool isDone = false;
    std::string error;  // set when the load failed (isDone is then true)
};

class Engine {
  public:
    static Engine& get();

    // One frame (everything except drawing). deltaSeconds is real time since the last frame.
    void frame(double deltaSeconds);

    // Objects.
    GameObject* createObject(std::string name, Transform* parent = nullptr);
    GameObject* instantiate(const GameObject& original, Transform* parent, bool worldPositionStays);
    GameObject* instantiate(const GameObject& original, Vec3 position, float rotationDeg,
                            Transform* parent = nullptr);
    void destroy(Object* object, float delaySeconds = 0);
    void dontDestroyOnLoad(GameObject* object);
    GameObject* findWithTag(std::string_view tag) const;
    // Appends the active objects with this tag to out (a caller's buffer, so a query made every
    // frame reuses its storage).
    void findAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const;
    // Every object of the running world in scene order (holes are nullptr).
    const std::vector<GameObject*>& objects() const { return objects_; }
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const {
        for (GameObject* o : objects_)
            if (o && (includeInactive || o->activeInHierarchy()))
                if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }

    // Scenes. loadScene takes effect at the end of the frame; loadSceneNow at once (the runner
    // and tests). A scene that fails to load leaves the current one running.
    void loadScene(std::string_view name);
    bool loadSceneNow(std::string_view name, std::string* error = nullptr);
    std::shared_ptr<SceneLoadOperation> loadSceneAsync(std::string_view name);
    const std::string& activeSceneName() const { return activeScene_; }
    std::uint64_t sceneLoadCount() const { return sceneLoads_; }

    // Time.
    float deltaTime() const { return inFixedStep_ ? fixedDelta_ : delta_; }
    float unscaledDeltaTime() const { return unscaledDelta_; }
    float fixedDeltaTime() const { return fixedDelta_; }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    double time() const { return time_; }
    double unscaledTime() const { return unscaledTime_; }
    std::int64_t frameCount() const { return frameCount_; }
    bool inFixedStep() const { return inFixedStep_; }

    void addSystem(EngineSystem* system);
    void removeSystem(EngineSystem* system);

    // Ends every object (templates too), routine, delayed call and queued load, and sets the
    // clock back to 0. Tests start from here.
    void reset();

    // Internal: used by Component and GameObject.
    void componentEnabledChanged(Component* c, bool enabled);
    void objectActiveChanged(GameObject* o);
    void tagChanged(GameObject* o, const std::string& oldTag);
    void componentAdded(GameObject* o, Component* c);
    RoutineId startRoutine(Component* owner, Routine routine, std::string_view name);
    void stopRoutines(Component* owner, std::string_view name, RoutineId id, bool all);
    int countRoutines(const Component* owner, std::string_view name) const;
    void addInvoke(Component* owner, std::string_view op, float delay, float interval);
    void cancelInvokes(Component* owner, std::string_view op, bool all);
    bool isInvoking(const Component* owner, std::string_view op, bool any) const;
    // Joins a dormant tree (fresh from data or a copy) to the running world.
    void adopt(GameObject* root, Transform* parent, bool worldPositionStays);

  private:
    Engine();
    struct Impl;
    void activate(GameObject* root);
    void deactivate(GameObject* root);
    void runStarts();
    void runRoutines();
    void runInvokes();
    void flushDestroyed();
    void destroyNow(GameObject* root);
    void markDestroying(GameObject* root);
    void destroyComponentNow(Component* c);
    void forgetQueuedStart(Component* c);
    void unloadScene();
    bool switchScene(std::string_view name, std::string* error);
    void enterScene(std::string_view name, const std::vector<GameObject*>& roots);
    void advanceAsyncLoads();
    void compactLists();
    void register_(GameObject* o);
    void unregister(GameObject* o);

    std::unique_ptr<Impl> impl_;
    std::vector<GameObject*> objects_;
    std::string activeScene_;
    std::uint64_t sceneLoads_ = 0;
    std::uint64_t nextCreationOrder_ = 1;
    float delta_ = 0, unscaledDelta_ = 0;
    float fixedDelta_ = 1.0f / 60.0f;
    float timeScale_ = 1;
    double time_ = 0, unscaledTime_ = 0, fixedAccumulator_ = 0;
    std::int64_t frameCount_ = 0;
    bool inFixedStep_ = false;
};

// The calls game code uses.
inline GameObject* Instantiate(const GameObject* original, Vec3 position, float rotationDeg = 0,
                               Transform* parent = nullptr) {
    return original ? Engine::get().instantiate(*original, position, rotationDeg, parent) : nullptr;
}
inline GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr,
                               bool worldPositionStays = false) {
    return original ? Engine::get().instantiate(*original, parent, worldPositionStays) : nullptr;
}
// Copies the object a component sits on and returns the matching component of the copy.
template <class T>
T* Instantiate(const T* component, Vec3 position, float rotationDeg = 0,
               Transform* parent = nullptr) {
    if (!component) return nullptr;
    const GameObject* src = component->gameObject();
    int index = 0;
    for (const auto& c : src->components()) {
        if (c.get() == component) break;
        ++index;
    }
    GameObject* copy = Instantiate(src, position, rotationDeg, parent);
    return copy ? static_cast<T*>(copy->components()[index].get()) : nullptr;
}
inline void Destroy(Object* object, float delaySeconds = 0) {
    if (object) Engine::get().destroy(object, delaySeconds);
}
template <class T>
void Destroy(const Ref<T>& ref, float delaySeconds = 0) {
    Destroy(ref.get(), delaySeconds);
}
inline void DontDestroyOnLoad(GameObject* object) {
    Engine::get().dontDestroyOnLoad(object);
}
inline GameObject* FindWithTag(std::string_view tag) {
    return Engine::get().findWithTag(tag);
}
inline std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    Engine::get().findAllWithTag(tag, out);
    return out;
}
// The same query into a buffer the caller keeps: its contents are replaced, its capacity kept.
inline void FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) {
    out.clear();
    Engine::get().findAllWithTag(tag, out);
}

namespace SceneManager {
inline void LoadScene(std::string_view name) {
    Engine::get().loadScene(name);
}
inline std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name) {
    return Engine::get().loadSceneAsync(name);
}
inline const std::string& activeSceneName() {
    return Engine::get().activeSceneName();
}
}  // namespace SceneManager

namespace Time {
inline float deltaTime() {
    return Engine::get().deltaTime();
}
inline float unscaledDeltaTime() {
    return Engine::get().unscaledDeltaTime();
}
inline float fixedDeltaTime() {
    return Engine::get().fixedDeltaTime();
}
inline float timeScale() {
    return Engine::get().timeScale();
}
inline void setTimeScale(float s) {
    Engine::get().setTimeScale(s);
}
inline double time() {
    return Engine::get().time();
}
inline double unscaledTime() {
    return Engine::get().unscaledTime();
}
inline std::int64_t frameCount() {
    return Engine::get().frameCount();
}
}  // namespace Time

}  // namespace md
