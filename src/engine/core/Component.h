#pragma once
// The base of every behaviour. The engine calls the hooks in the frame order described in
// Engine.h; a component only overrides the ones it needs.
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"

namespace md {

class GameObject;
class Transform;
class Collider2D;
struct Collision2D;

using RoutineId = unsigned long long;

class Component : public Object {
  public:
    Component() = default;
    // Copies carry the designer values and the enabled flag, never the engine's bookkeeping.
    Component(const Component& other) : Object(other), enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;
    ~Component() override;

    static const ClassInfo& staticClass();
    virtual const ClassInfo& classInfo() const { return staticClass(); }

    GameObject* gameObject() const { return gameObject_; }
    Transform& transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool started() const { return started_; }

    // Hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter2D(const Collision2D&) {}
    virtual void OnCollisionStay2D(const Collision2D&) {}
    virtual void OnCollisionExit2D(const Collision2D&) {}
    virtual void OnTriggerEnter2D(Collider2D*) {}
    virtual void OnTriggerStay2D(Collider2D*) {}
    virtual void OnTriggerExit2D(Collider2D*) {}
    virtual void OnParticleCollision(GameObject*) {}
    virtual void OnBecameVisible() {}
    virtual void OnBecameInvisible() {}

    // Timed routines (see Routine.h). Starting one on an inactive object does nothing (logged).
    RoutineId StartCoroutine(Routine routine, std::string_view name = {});
    // Starts an operation registered under that name that returns a Routine.
    RoutineId StartCoroutine(std::string_view operationName);
    void StopCoroutine(std::string_view name);
    void StopCoroutine(RoutineId id);
    void StopAllCoroutines();
    int runningRoutines(std::string_view name = {}) const;

    // Named delayed calls. Every request is separate; they fire on inactive objects too, and
    // destroying the component cancels them.
    void Invoke(std::string_view operation, float delaySeconds);
    void InvokeRepeating(std::string_view operation, float delaySeconds, float intervalSeconds);
    void CancelInvoke();
    void CancelInvoke(std::string_view operation);
    bool IsInvoking() const;
    bool IsInvoking(std::string_view operation) const;

    // Calls an operation of this component's class by name; false (and a log line) when the
    // class has none by that name.
    bool CallByName(std::string_view operation, const OpArg& arg = {});

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

  private:
    friend class GameObject;
    friend class Engine;
    friend struct EngineAccess;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool destroying_ = false;
    bool onEnableCalled_ = false;     // OnEnable ran and OnDisable has not yet
    int listSlot_[3] = {-1, -1, -1};  // places in the engine's update, fixed and late lists
    int routineCount_ = 0;
    int invokeCount_ = 0;
};

template <class T>
Json Codec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>>::dump(const Ref<T>& v,
                                                                            DumpContext& ctx) {
    T* p = v.get();
    return p ? ctx.objectRef(p->gameObject()) : Json();
}

}  // namespace md
