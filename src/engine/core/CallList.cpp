/*
 * Reads stored calls from JSON, writes them back and carries them out. Loading resolves the target
 * object and checks that the component class exists, but whether the target has the operation is
 * found out only when the call is made. Invoke walks a list and hands each entry to perform, which
 * picks one component of the target and calls it by name. A call that cannot be made is logged and
 * the rest of the list still runs.
 */
#include "engine/core/CallList.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace md {

bool Codec<StoredCall>::load(StoredCall& out, const Json& j, LoadContext& ctx, std::string& err) {
    StoredCall call;
    Json target;
    if (j.is_string()) {
        // "Path/To/Object.Operation": operation names never contain dots, object names may.
        const std::string s = j.get<std::string>();
        // The last dot splits the text: "A.B/C.Pause" gives the path "A.B/C" and the operation
        // "Pause". Both halves must be non-empty.
        const std::size_t dot = s.rfind('.');
        if (dot == std::string::npos || dot == 0 || dot + 1 == s.size())
            return err = "expected \"ObjectPath.Operation\", got \"" + s + "\"", false;
        target = s.substr(0, dot);
        call.operation = s.substr(dot + 1);
    } else if (j.is_object()) {
        // Unknown keys are errors, so a misspelled "argument" is reported instead of silently
        // dropped.
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& k = it.key();
            const Json& v = it.value();
            if (k == "target") {
                target = v;
            } else if (k == "operation" || k == "component") {
                if (!v.is_string()) return err = k + ": expected a string", false;
                (k == "operation" ? call.operation : call.component) = v.get<std::string>();
            } else if (k == "argument") {
                // The integer test comes first because is_number also accepts integers. A boolean
                // is kept as the integer 1 or 0, and dump writes it back as that number.
                if (v.is_number_integer())
                    call.argument = OpArg::ofInt(v.get<int>());
                else if (v.is_number())
                    call.argument = OpArg::ofFloat(v.get<float>());
                else if (v.is_string())
                    call.argument = OpArg::ofString(v.get<std::string>());
                else if (v.is_boolean())
                    call.argument = OpArg::ofInt(v.get<bool>() ? 1 : 0);
                else
                    return err = "argument: expected a number, a string or a boolean", false;
            } else {
                return err = "unknown field \"" + k + "\" (target, operation, component, argument)",
                       false;
            }
        }
        if (call.operation.empty()) return err = "a call needs an \"operation\"", false;
        // Catches both a missing "target" and one written as null.
        if (target.is_null()) return err = "a call needs a \"target\"", false;
    } else {
        return err = "expected \"ObjectPath.Operation\" or an object, got " + jsonKindName(j),
               false;
    }
    if (!call.component.empty() && !findClass(call.component))
        return err = "unknown component \"" + call.component + "\"", false;
    GameObject* object = ctx.resolveObject(target, err);
    if (!object) return false;
    call.target = object;
    // Assigned only after every check has passed, so a failed load leaves the caller's value as it
    // was.
    out = std::move(call);
    return true;
}

// Writes the object form even for a call that was loaded from the short text form. An empty
// component and an absent argument are left out, and load reads their absence as the same
// defaults.
Json Codec<StoredCall>::dump(const StoredCall& v, DumpContext& ctx) {
    Json o = Json::object();
    o["target"] = Codec<Ref<GameObject>>::dump(v.target, ctx);
    o["operation"] = v.operation;
    if (!v.component.empty()) o["component"] = v.component;
    switch (v.argument.kind) {
        case OpArg::Kind::Int:
            o["argument"] = v.argument.i;
            break;
        case OpArg::Kind::Float:
            o["argument"] = detail::floatJson(v.argument.f);
            break;
        case OpArg::Kind::String:
            o["argument"] = v.argument.s;
            break;
        case OpArg::Kind::None:
            break;
    }
    return o;
}

// The target is the one member that refers to an object; the names and the argument stay the same
// in a copy.
void Codec<StoredCall>::remap(StoredCall& v, const Remapper& r) {
    Codec<Ref<GameObject>>::remap(v.target, r);
}

namespace {

// Makes one call on the first component, in the object's component order, that passes the class
// filter and has the operation. Later matches are not called.
void perform(const StoredCall& call, const OpArg& arg, const std::string& who) {
    GameObject* o = call.target.get();
    if (!o) {
        Log::warning(who + ": the target of \"" + call.operation + "\" no longer exists");
        return;
    }
    const ClassInfo* wanted = call.component.empty() ? nullptr : findClass(call.component);
    for (std::size_t i = 0; i < o->components().size(); ++i) {
        Component* c = o->components()[i].get();
        if (wanted && !c->classInfo().isA(*wanted)) continue;
        if (!c->classInfo().findOp(call.operation)) continue;
        c->CallByName(call.operation, arg);
        // Returns straight after the call, since the operation may have changed or destroyed the
        // object being walked.
        return;
    }
    Log::warning(who + ": \"" + o->name + "\" has no operation \"" + call.operation + "\"" +
                 (call.component.empty() ? "" : " on " + call.component));
}

}  // namespace

// An argument stored with the call wins: with 2 stored, a sender passing 0.5 still causes a call
// with 2.
void CallList::Invoke(const std::string& who, const OpArg& value) const {
    // A copy: a call may change the list, or destroy the sender that holds it.
    const std::vector<StoredCall> now = calls;
    for (const StoredCall& c : now)
        perform(c, c.argument.kind == OpArg::Kind::None ? value : c.argument, who);
}

}  // namespace md
