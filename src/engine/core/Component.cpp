/*
 * Gives components their access to the owning object and to the engine's services. The component
 * itself holds flags and counts, while the routines and delayed calls live in Engine, so most
 * methods here forward with `this` as the owner. Operations are found by name through the virtual
 * classInfo, so a derived class is searched with its own table.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace md {

// The class info is built and registered on the first call. It is never deleted, so references to
// it stay valid until the program ends.
const ClassInfo& Component::staticClass() {
    static const ClassInfo* info = [] {
        auto* i = new ClassInfo();
        i->name = "Component";
        registerClass(i);
        return i;
    }();
    return *info;
}

Component::~Component() = default;

// This and the accessors down to CompareTag read through gameObject_ without testing it, so the
// component must already be attached to an object.
Transform& Component::transform() const {
    return gameObject_->transform();
}
const std::string& Component::name() const {
    return gameObject_->name;
}
const std::string& Component::tag() const {
    return gameObject_->tag();
}
bool Component::CompareTag(std::string_view t) const {
    return gameObject_->CompareTag(t);
}

void Component::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    // The flag is stored before the engine is told, so OnEnable and OnDisable see the new value.
    // On a dormant object only the flag changes, and activation reads it later.
    enabled_ = enabled;
    if (gameObject_ && !gameObject_->isDormant())
        Engine::get().componentEnabledChanged(this, enabled);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy();
}

RoutineId Component::StartCoroutine(Routine routine, std::string_view name) {
    return Engine::get().startRoutine(this, std::move(routine), name);
}

RoutineId Component::StartCoroutine(std::string_view operationName) {
    const OpBase* op = classInfo().findOp(operationName);
    if (!op) {
        Log::error("StartCoroutine: " + classInfo().name + " has no routine \"" +
                   std::string(operationName) + "\"");
        return 0;
    }
    int before = runningRoutines();
    op->call(this, {});
    return runningRoutines() > before ? 1 : 0;
}

void Component::StopCoroutine(std::string_view name) {
    // An id of 0 makes the engine match by name; real ids start at 1.
    Engine::get().stopRoutines(this, name, 0, false);
}
void Component::StopCoroutine(RoutineId id) {
    Engine::get().stopRoutines(this, {}, id, false);
}
void Component::StopAllCoroutines() {
    Engine::get().stopRoutines(this, {}, 0, true);
}
int Component::runningRoutines(std::string_view name) const {
    return Engine::get().countRoutines(this, name);
}

void Component::Invoke(std::string_view operation, float delaySeconds) {
    // The negative interval marks a call that happens once.
    Engine::get().addInvoke(this, operation, delaySeconds, -1);
}
void Component::InvokeRepeating(std::string_view operation, float delaySeconds,
                                float intervalSeconds) {
    Engine::get().addInvoke(this, operation, delaySeconds, intervalSeconds);
}
void Component::CancelInvoke() {
    // With the last argument true the engine ignores the name and takes all of this component's
    // delayed calls.
    Engine::get().cancelInvokes(this, {}, true);
}
void Component::CancelInvoke(std::string_view operation) {
    Engine::get().cancelInvokes(this, operation, false);
}
bool Component::IsInvoking() const {
    return Engine::get().isInvoking(this, {}, true);
}
bool Component::IsInvoking(std::string_view operation) const {
    return Engine::get().isInvoking(this, operation, false);
}

// True means that the operation was found and called; it says nothing about what the operation
// achieved.
bool Component::CallByName(std::string_view operation, const OpArg& arg) {
    const OpBase* op = classInfo().findOp(operation);
    if (!op) {
        Log::error(gameObject_->path() + ": " + classInfo().name + " has no operation \"" +
                   std::string(operation) + "\"");
        return false;
    }
    op->call(this, arg);
    return true;
}

}  // namespace md
