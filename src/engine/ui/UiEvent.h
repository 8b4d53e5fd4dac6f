#pragma once
// Interface events (a button's click, a slider's value change) with two kinds of listeners:
// calls stored in data, each naming a target object and an operation ("Canvas/HUD.Pause", or
// {"target": "/Canvas/HUD", "operation": "Pause", "component": "UIController", "argument": 2}),
// and functions added by game code at run time. A copy (Instantiate) keeps the stored calls,
// pointed into the copy where they named objects inside it, and drops run-time listeners.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Reflection.h"

namespace md {

class GameObject;

struct UiCall {
    Ref<GameObject> target;
    std::string component;  // class name; empty: the first component that has the operation
    std::string operation;
    OpArg argument;  // none: a float event passes its value
};

template <>
struct Codec<UiCall> {
    static bool load(UiCall& out, const Json& j, LoadContext& ctx, std::string& err);
    static Json dump(const UiCall& v, DumpContext& ctx);
    static void remap(UiCall& v, const Remapper& r);
};

class UiEvent {
  public:
    UiEvent() = default;
    UiEvent(const UiEvent& o) : calls(o.calls) {}
    UiEvent& operator=(const UiEvent& o) {
        calls = o.calls;
        return *this;
    }

    std::vector<UiCall> calls;

    void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners_.clear(); }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }
    // Stored calls first, then run-time listeners, each in the order added. `who` names the
    // sender in messages about calls that cannot be made.
    void Invoke(const std::string& who);

  private:
    std::vector<std::function<void()>> listeners_;
};

class UiFloatEvent {
  public:
    UiFloatEvent() = default;
    UiFloatEvent(const UiFloatEvent& o) : calls(o.calls) {}
    UiFloatEvent& operator=(const UiFloatEvent& o) {
        calls = o.calls;
        return *this;
    }

    std::vector<UiCall> calls;

    void AddListener(std::function<void(float)> listener) {
        listeners_.push_back(std::move(listener));
    }
    void RemoveAllListeners() { listeners_.clear(); }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }
    void Invoke(float value, const std::string& who);

  private:
    std::vector<std::function<void(float)>> listeners_;
};

template <>
struct Codec<UiEvent> {
    static bool load(UiEvent& out, const Json& j, LoadContext& ctx, std::string& err) {
        return Codec<std::vector<UiCall>>::load(out.calls, j, ctx, err);
    }
    static Json dump(const UiEvent& v, DumpContext& ctx) {
        return Codec<std::vector<UiCall>>::dump(v.calls, ctx);
    }
    static void remap(UiEvent& v, const Remapper& r) {
        Codec<std::vector<UiCall>>::remap(v.calls, r);
    }
};

template <>
struct Codec<UiFloatEvent> {
    static bool load(UiFloatEvent& out, const Json& j, LoadContext& ctx, std::string& err) {
        return Codec<std::vector<UiCall>>::load(out.calls, j, ctx, err);
    }
    static Json dump(const UiFloatEvent& v, DumpContext& ctx) {
        return Codec<std::vector<UiCall>>::dump(v.calls, ctx);
    }
    static void remap(UiFloatEvent& v, const Remapper& r) {
        Codec<std::vector<UiCall>>::remap(v.calls, r);
    }
};

}  // namespace md
