#pragma once
// Calls stored in data, each naming a target object and an operation ("Canvas/HUD.Pause", or
// {"target": "/Canvas/HUD", "operation": "Pause", "component": "UIController", "argument": 2}).
// Whatever wires a reaction in a scene (a button's click, a slider's change, a contact) keeps
// one list of them. A copy (Instantiate) keeps the calls, pointed into the copy where they named
// objects inside it.
#include <string>
#include <vector>

#include "engine/core/Reflection.h"

namespace md {

class GameObject;

struct StoredCall {
    Ref<GameObject> target;
    std::string component;  // class name; empty: the first component that has the operation
    std::string operation;
    OpArg argument;  // none: the caller's value is passed (a slider's), if it has one
};

template <>
struct Codec<StoredCall> {
    static bool load(StoredCall& out, const Json& j, LoadContext& ctx, std::string& err);
    static Json dump(const StoredCall& v, DumpContext& ctx);
    static void remap(StoredCall& v, const Remapper& r);
};

struct CallList {
    std::vector<StoredCall> calls;

    // Makes each call in order; a call without an argument of its own passes `value`. `who`
    // names the sender in messages about calls that cannot be made.
    void Invoke(const std::string& who, const OpArg& value = OpArg::none()) const;
};

template <>
struct Codec<CallList> {
    static bool load(CallList& out, const Json& j, LoadContext& ctx, std::string& err) {
        return Codec<std::vector<StoredCall>>::load(out.calls, j, ctx, err);
    }
    static Json dump(const CallList& v, DumpContext& ctx) {
        return Codec<std::vector<StoredCall>>::dump(v.calls, ctx);
    }
    static void remap(CallList& v, const Remapper& r) {
        Codec<std::vector<StoredCall>>::remap(v.calls, r);
    }
};

}  // namespace md
