#pragma once
// Interface events (a button's click, a slider's value change) with two kinds of listeners:
// calls stored in data (engine/core/CallList.h) and functions added by game code at run time. A
// copy (Instantiate) keeps the stored calls and drops run-time listeners.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/CallList.h"

namespace md {

class UiEvent {
  public:
    UiEvent() = default;
    UiEvent(const UiEvent& o) : calls(o.calls) {}
    UiEvent& operator=(const UiEvent& o) {
        calls = o.calls;
        return *this;
    }

    CallList calls;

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

    CallList calls;  // a call without an argument gets the event's value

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
        return Codec<CallList>::load(out.calls, j, ctx, err);
    }
    static Json dump(const UiEvent& v, DumpContext& ctx) {
        return Codec<CallList>::dump(v.calls, ctx);
    }
    static void remap(UiEvent& v, const Remapper& r) { Codec<CallList>::remap(v.calls, r); }
};

template <>
struct Codec<UiFloatEvent> {
    static bool load(UiFloatEvent& out, const Json& j, LoadContext& ctx, std::string& err) {
        return Codec<CallList>::load(out.calls, j, ctx, err);
    }
    static Json dump(const UiFloatEvent& v, DumpContext& ctx) {
        return Codec<CallList>::dump(v.calls, ctx);
    }
    static void remap(UiFloatEvent& v, const Remapper& r) { Codec<CallList>::remap(v.calls, r); }
};

}  // namespace md
