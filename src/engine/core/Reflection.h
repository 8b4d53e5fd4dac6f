#pragma once
// Designer values and named operations. Each component class lists its fields and operations once
// in a static describe(ClassBuilder<T>&); that one list lets scene data set the fields (with
// errors that name the field), lets the state dump print them, lets templates be copied with their
// internal references re-pointed, and lets animation events, delayed calls and buttons call
// operations by name.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace md {

using Json = nlohmann::json;

class Component;
class GameObject;
struct ClassInfo;

// "a string", "a number", ... for error messages about data.
std::string jsonKindName(const Json& j);

// Resolves references while scene or template data is read.
class LoadContext {
  public:
    virtual ~LoadContext() = default;
    // A path inside the tree being read ("/Camp/Exit", "../Door", "Arm/Gun"), or
    // {"template": "prefabs/..."}; null gives nullptr without an error.
    virtual GameObject* resolveObject(const Json& value, std::string& error) = 0;
};

// Writes references in the state dump.
class DumpContext {
  public:
    virtual ~DumpContext() = default;
    virtual Json objectRef(const GameObject* object) = 0;
};

// Maps each object of a copied tree's original to its copy; anything outside maps to itself.
class Remapper {
  public:
    virtual ~Remapper() = default;
    virtual Object* map(Object* original) const = 0;
};

// ---------------------------------------------------------------------------------------------
// Value codecs: one specialisation per field type.

template <class V, class = void>
struct Codec;

namespace detail {
Component* firstComponentMatching(GameObject* object, bool (*match)(Component*));
// "object \"Body\"", or "template \"prefabs/Player/Bunny\"" for a template's root.
std::string describeObject(const GameObject* object);
std::string formatFloatForJson(float v);
// Whether a JSON number can be held by a float (beyond that, the conversion is undefined).
bool fitsFloat(const Json& number);
Json floatJson(float v);
Json doubleJson(double v);
}  // namespace detail

template <>
struct Codec<bool> {
    static bool load(bool& out, const Json& j, LoadContext&, std::string& err) {
        if (!j.is_boolean()) return err = "expected a boolean, got " + jsonKindName(j), false;
        out = j.get<bool>();
        return true;
    }
    static Json dump(const bool& v, DumpContext&) { return v; }
};

template <class V>
struct Codec<V, std::enable_if_t<std::is_integral_v<V> && !std::is_same_v<V, bool>>> {
    static bool load(V& out, const Json& j, LoadContext&, std::string& err) {
        if (!j.is_number_integer()) {
            if (j.is_number_float()) return err = "expected a whole number, got " + j.dump(), false;
            return err = "expected a whole number, got " + jsonKindName(j), false;
        }
        if (j.is_number_unsigned()) {
            auto u = j.get<unsigned long long>();
            if (u > static_cast<unsigned long long>(std::numeric_limits<V>::max()))
                return err = "number " + j.dump() + " is out of range", false;
            out = static_cast<V>(u);
            return true;
        }
        auto v = j.get<long long>();
        if (v < static_cast<long long>(std::numeric_limits<V>::min()) ||
            (v > 0 && static_cast<unsigned long long>(v) >
                          static_cast<unsigned long long>(std::numeric_limits<V>::max())))
            return err = "number " + j.dump() + " is out of range", false;
        out = static_cast<V>(v);
        return true;
    }
    static Json dump(const V& v, DumpContext&) { return v; }
};

template <class V>
struct Codec<V, std::enable_if_t<std::is_floating_point_v<V>>> {
    static bool load(V& out, const Json& j, LoadContext&, std::string& err) {
        if (!j.is_number()) return err = "expected a number, got " + jsonKindName(j), false;
        if constexpr (std::is_same_v<V, float>) {
            if (!detail::fitsFloat(j))
                return err = "number " + j.dump() + " is out of range", false;
        }
        out = j.get<V>();
        return true;
    }
    static Json dump(const V& v, DumpContext&) {
        if constexpr (std::is_same_v<V, float>)
            return detail::floatJson(v);
        else
            return detail::doubleJson(static_cast<double>(v));
    }
};

template <>
struct Codec<std::string> {
    static bool load(std::string& out, const Json& j, LoadContext&, std::string& err) {
        if (!j.is_string()) return err = "expected a string, got " + jsonKindName(j), false;
        out = j.get<std::string>();
        return true;
    }
    static Json dump(const std::string& v, DumpContext&) { return v; }
};

template <class V>
struct Codec<V, std::enable_if_t<std::is_enum_v<V>>> {
    static bool load(V& out, const Json& j, LoadContext& ctx, std::string& err) {
        int v = 0;
        if (!Codec<int>::load(v, j, ctx, err)) return false;
        out = static_cast<V>(v);
        return true;
    }
    static Json dump(const V& v, DumpContext&) { return static_cast<int>(v); }
};

bool loadFloats(const Json& j, float* out, int minCount, int maxCount, std::string& err);

template <>
struct Codec<Vec2> {
    static bool load(Vec2& out, const Json& j, LoadContext&, std::string& err) {
        float v[2] = {0, 0};
        if (!loadFloats(j, v, 2, 2, err)) return false;
        out = {v[0], v[1]};
        return true;
    }
    static Json dump(const Vec2& v, DumpContext& c);
};

template <>
struct Codec<Vec3> {
    static bool load(Vec3& out, const Json& j, LoadContext&, std::string& err) {
        float v[3] = {0, 0, 0};
        if (!loadFloats(j, v, 2, 3, err)) return false;
        out = {v[0], v[1], v[2]};
        return true;
    }
    static Json dump(const Vec3& v, DumpContext& c);
};

template <>
struct Codec<Color> {
    static bool load(Color& out, const Json& j, LoadContext&, std::string& err);
    static Json dump(const Color& v, DumpContext& c);
};

template <>
struct Codec<Quat> {
    static bool load(Quat& out, const Json& j, LoadContext&, std::string& err) {
        float v[4] = {0, 0, 0, 1};
        if (!loadFloats(j, v, 4, 4, err)) return false;
        out = {v[0], v[1], v[2], v[3]};
        return true;
    }
    static Json dump(const Quat& v, DumpContext& c);
};

template <>
struct Codec<Ref<GameObject>> {
    static bool load(Ref<GameObject>& out, const Json& j, LoadContext& ctx, std::string& err);
    static Json dump(const Ref<GameObject>& v, DumpContext& ctx);
    static void remap(Ref<GameObject>& v, const Remapper& r);
};

// A reference to a component names the object; the field's type picks the component on it.
template <class T>
struct Codec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static bool load(Ref<T>& out, const Json& j, LoadContext& ctx, std::string& err) {
        if (j.is_null()) return out = nullptr, true;
        GameObject* object = ctx.resolveObject(j, err);
        if (!object) return false;
        Component* c = detail::firstComponentMatching(
            object, [](Component* c) { return dynamic_cast<T*>(c) != nullptr; });
        if (!c) {
            err = detail::describeObject(object) + " carries no " + T::staticClass().name;
            return false;
        }
        out = Ref<T>(static_cast<T*>(c));
        return true;
    }
    static Json dump(const Ref<T>& v, DumpContext& ctx);
    static void remap(Ref<T>& v, const Remapper& r) {
        if (T* p = v.get()) v = Ref<T>(static_cast<T*>(r.map(p)));
    }
};

template <class V>
struct Codec<std::vector<V>> {
    static bool load(std::vector<V>& out, const Json& j, LoadContext& ctx, std::string& err) {
        if (!j.is_array()) return err = "expected an array, got " + jsonKindName(j), false;
        std::vector<V> values(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            if (!Codec<V>::load(values[i], j[i], ctx, err)) {
                err = "[" + std::to_string(i) + "]: " + err;
                return false;
            }
        }
        out = std::move(values);
        return true;
    }
    static Json dump(const std::vector<V>& v, DumpContext& ctx) {
        Json a = Json::array();
        for (const V& x : v) a.push_back(Codec<V>::dump(x, ctx));
        return a;
    }
    static void remap(std::vector<V>& v, const Remapper& r);
};

template <class V, class = void>
struct HasRemap : std::false_type {};
template <class V>
struct HasRemap<
    V, std::void_t<decltype(Codec<V>::remap(std::declval<V&>(), std::declval<const Remapper&>()))>>
    : std::true_type {};

template <class V>
void Codec<std::vector<V>>::remap(std::vector<V>& v, const Remapper& r) {
    if constexpr (HasRemap<V>::value)
        for (V& x : v) Codec<V>::remap(x, r);
}

// ---------------------------------------------------------------------------------------------
// Fields.

// Whether a value counts as given, for a required field: a reference that leads somewhere, a
// list or a text that is not empty.
template <class V>
constexpr bool kHasEmptiness = requires(const V& v) {
    v.get();
}
|| requires(const V& v) {
    v.empty();
};
template <class V>
bool valueIsSet(const V& v) {
    if constexpr (requires { v.get(); })
        return v.get() != nullptr;
    else if constexpr (requires { v.empty(); })
        return !v.empty();
    else
        return true;
}

template <class Holder>
struct FieldOf {
    std::string name;
    bool hasRefs = false;
    // The behaviour cannot run without it: data that leaves it unset does not load.
    bool required = false;
    virtual ~FieldOf() = default;
    virtual bool isSet(const Holder* owner) const = 0;
    virtual bool load(Holder* owner, const Json& v, LoadContext& ctx, std::string& err) const = 0;
    virtual Json dump(const Holder* owner, DumpContext& ctx) const = 0;
    virtual void remap(Holder* owner, const Remapper& r) const = 0;
};

template <class Holder, class C, class V>
struct FieldImpl final : FieldOf<Holder> {
    V C::*member;
    explicit FieldImpl(V C::*m) : member(m) {}
    V& ref(Holder* h) const { return static_cast<C*>(h)->*member; }
    const V& ref(const Holder* h) const { return static_cast<const C*>(h)->*member; }
    bool load(Holder* h, const Json& v, LoadContext& ctx, std::string& err) const override {
        return Codec<V>::load(ref(h), v, ctx, err);
    }
    Json dump(const Holder* h, DumpContext& ctx) const override {
        return Codec<V>::dump(ref(h), ctx);
    }
    void remap(Holder* h, const Remapper& r) const override {
        if constexpr (HasRemap<V>::value) Codec<V>::remap(ref(h), r);
    }
    bool isSet(const Holder* h) const override { return valueIsSet(ref(h)); }
};

// A number that data may set only within [lo, hi]: the sizes and counts the game allocates or
// loops over, so that a value from a file cannot ask for more than the game can hold.
template <class Holder, class C, class V>
struct BoundedFieldImpl final : FieldOf<Holder> {
    static_assert(std::is_arithmetic_v<V> && !std::is_same_v<V, bool>);
    V C::*member;
    V lo, hi;
    BoundedFieldImpl(V C::*m, V l, V h) : member(m), lo(l), hi(h) {}
    bool load(Holder* h, const Json& v, LoadContext& ctx, std::string& err) const override {
        V value{};
        if (!Codec<V>::load(value, v, ctx, err) || value < lo || value > hi) {
            err =
                std::is_integral_v<V> ? "expected a whole number from " : "expected a number from ";
            err += text(lo);
            err += " to ";
            err += text(hi);
            err += ", got ";
            err += v.dump();
            return false;
        }
        static_cast<C*>(h)->*member = value;
        return true;
    }
    Json dump(const Holder* h, DumpContext& ctx) const override {
        return Codec<V>::dump(static_cast<const C*>(h)->*member, ctx);
    }
    void remap(Holder*, const Remapper&) const override {}
    bool isSet(const Holder*) const override { return true; }
    static std::string text(V x) {
        if constexpr (std::is_same_v<V, float>)
            return detail::formatFloatForJson(x);
        else
            return Json(x).dump();
    }
};

// Plain structs inside components (a boss step, a drop-table row) describe themselves the same
// way: static void describe(StructBuilder<S>&).
template <class S>
struct StructInfo {
    std::vector<std::unique_ptr<FieldOf<S>>> fields;
    bool hasRefs = false;
};

template <class S>
class StructBuilder {
  public:
    explicit StructBuilder(StructInfo<S>& info) : info_(info) {}
    template <class V>
    StructBuilder& field(const char* name, V S::*member) {
        auto f = std::make_unique<FieldImpl<S, S, V>>(member);
        f->name = name;
        f->hasRefs = HasRemap<V>::value;
        info_.hasRefs = info_.hasRefs || f->hasRefs;
        info_.fields.push_back(std::move(f));
        return *this;
    }
    template <class V>
    StructBuilder& field(const char* name, V S::*member, V lo, V hi) {
        auto f = std::make_unique<BoundedFieldImpl<S, S, V>>(member, lo, hi);
        f->name = name;
        info_.fields.push_back(std::move(f));
        return *this;
    }

  private:
    StructInfo<S>& info_;
};

template <class S>
const StructInfo<S>& structInfo() {
    static const StructInfo<S> info = [] {
        StructInfo<S> i;
        StructBuilder<S> b(i);
        S::describe(b);
        return i;
    }();
    return info;
}

// A field of a described struct that a component derives from, seen as the component's own.
template <class Holder, class C, class S>
struct PartFieldImpl final : FieldOf<Holder> {
    const FieldOf<S>* inner;
    explicit PartFieldImpl(const FieldOf<S>* f) : inner(f) {}
    static S* of(Holder* h) { return static_cast<S*>(static_cast<C*>(h)); }
    static const S* of(const Holder* h) { return static_cast<const S*>(static_cast<const C*>(h)); }
    bool load(Holder* h, const Json& v, LoadContext& ctx, std::string& err) const override {
        return inner->load(of(h), v, ctx, err);
    }
    Json dump(const Holder* h, DumpContext& ctx) const override { return inner->dump(of(h), ctx); }
    void remap(Holder* h, const Remapper& r) const override { inner->remap(of(h), r); }
    bool isSet(const Holder* h) const override { return inner->isSet(of(h)); }
};

template <class S, class = void>
struct IsDescribedStruct : std::false_type {};
template <class S>
struct IsDescribedStruct<S, std::void_t<decltype(S::describe(std::declval<StructBuilder<S>&>()))>>
    : std::true_type {};

template <class S>
struct Codec<S, std::enable_if_t<IsDescribedStruct<S>::value && !std::is_base_of_v<Object, S>>> {
    static bool load(S& out, const Json& j, LoadContext& ctx, std::string& err) {
        if (!j.is_object()) return err = "expected an object, got " + jsonKindName(j), false;
        const auto& info = structInfo<S>();
        for (auto it = j.begin(); it != j.end(); ++it) {
            const FieldOf<S>* field = nullptr;
            for (const auto& f : info.fields)
                if (f->name == it.key()) field = f.get();
            if (!field) return err = "unknown field \"" + it.key() + "\"", false;
            if (!field->load(&out, it.value(), ctx, err)) {
                err = it.key() + ": " + err;
                return false;
            }
        }
        return true;
    }
    static Json dump(const S& v, DumpContext& ctx) {
        Json o = Json::object();
        for (const auto& f : structInfo<S>().fields) o[f->name] = f->dump(&v, ctx);
        return o;
    }
    static void remap(S& v, const Remapper& r) {
        for (const auto& f : structInfo<S>().fields)
            if (f->hasRefs) f->remap(&v, r);
    }
};

// ---------------------------------------------------------------------------------------------
// Operations called by name.

struct OpArg {
    enum class Kind { None, Float, Int, String };
    Kind kind = Kind::None;
    float f = 0;
    int i = 0;
    std::string s;
    static OpArg none() { return {}; }
    static OpArg ofFloat(float v) {
        OpArg a;
        a.kind = Kind::Float;
        a.f = v;
        a.i = static_cast<int>(v);
        return a;
    }
    static OpArg ofInt(int v) {
        OpArg a;
        a.kind = Kind::Int;
        a.i = v;
        a.f = static_cast<float>(v);
        return a;
    }
    static OpArg ofString(std::string v) {
        OpArg a;
        a.kind = Kind::String;
        a.s = std::move(v);
        return a;
    }
};

struct OpBase {
    std::string name;
    virtual ~OpBase() = default;
    virtual void call(Component* target, const OpArg& arg) const = 0;
};

template <class C, class Fn>
struct OpImpl final : OpBase {
    Fn fn;
    explicit OpImpl(Fn f) : fn(f) {}
    void call(Component* target, const OpArg& arg) const override {
        C* self = static_cast<C*>(target);
        if constexpr (std::is_invocable_v<Fn, C*>) {
            // An operation that returns a routine is started as a routine under its own name,
            // so that stopping it by name works.
            if constexpr (std::is_same_v<std::invoke_result_t<Fn, C*>, Routine>)
                self->StartCoroutine(std::invoke(fn, self), this->name);
            else
                std::invoke(fn, self);
        } else if constexpr (std::is_invocable_v<Fn, C*, float> &&
                             !std::is_invocable_v<Fn, C*, std::string>) {
            using Arg = typename ArgOf<Fn>::type;
            if constexpr (std::is_same_v<Arg, int>)
                invokeWith(self, arg.i);
            else
                invokeWith(self, static_cast<Arg>(arg.f));
        } else {
            invokeWith(self, arg.s);
        }
    }
    // A routine made by an operation with an argument is started like one without: dropped, it
    // would never run at all.
    template <class A>
    void invokeWith(C* self, const A& a) const {
        if constexpr (std::is_same_v<std::invoke_result_t<const Fn&, C*, const A&>, Routine>)
            self->StartCoroutine(std::invoke(fn, self, a), this->name);
        else
            std::invoke(fn, self, a);
    }
    template <class F>
    struct ArgOf;
    template <class R, class K, class A>
    struct ArgOf<R (K::*)(A)> {
        using type = std::decay_t<A>;
    };
};

// ---------------------------------------------------------------------------------------------
// Classes.

struct ClassInfo {
    std::string name;
    const ClassInfo* base = nullptr;
    std::vector<std::shared_ptr<const FieldOf<Component>>> fields;
    std::map<std::string, std::shared_ptr<const OpBase>, std::less<>> ops;
    // Checks of loaded data that no single field can make (one of two fields must be given):
    // each returns what is wrong, or nothing. They run once a whole file is read.
    std::vector<std::function<std::string(const Component&)>> dataChecks;
    Component* (*create)() = nullptr;
    Component* (*clone)(const Component&) = nullptr;
    bool hasUpdate = false, hasFixedUpdate = false, hasLateUpdate = false;
    bool hasRefFields = false;

    const FieldOf<Component>* findField(std::string_view field) const;
    const OpBase* findOp(std::string_view op) const;
    bool isA(const ClassInfo& other) const;
};

// Registered classes by name (scene data names components by their class name).
const ClassInfo* findClass(std::string_view name);
void registerClass(ClassInfo* info);
std::vector<const ClassInfo*> allClasses();

template <class T>
class ClassBuilder {
  public:
    explicit ClassBuilder(ClassInfo& info) : info_(info) {}
    template <class C, class V>
    ClassBuilder& field(const char* name, V C::*member) {
        return addField(name, member, false);
    }
    // A field that data must give (see FieldOf::required).
    template <class C, class V>
    ClassBuilder& requiredField(const char* name, V C::*member) {
        static_assert(kHasEmptiness<V>, "only references, lists and texts can be required");
        return addField(name, member, true);
    }
    // A check of the whole component's data: problem() returns what is wrong, or "".
    ClassBuilder& dataCheck(std::string (T::*problem)() const) {
        info_.dataChecks.push_back(
            [problem](const Component& c) { return (static_cast<const T&>(c).*problem)(); });
        return *this;
    }
    // A number data may set only within [lo, hi] (see BoundedFieldImpl).
    template <class C, class V>
    ClassBuilder& field(const char* name, V C::*member, V lo, V hi) {
        static_assert(std::is_base_of_v<C, T>);
        auto f = std::make_shared<BoundedFieldImpl<Component, C, V>>(member, lo, hi);
        f->name = name;
        return add(std::move(f));
    }
    // The fields of a described struct the component derives from (its designer values kept
    // apart from its live state), listed under the struct's own names as if they were the
    // component's: scene data, the state dump and template copies see one flat component.
    template <class S>
    ClassBuilder& part() {
        static_assert(std::is_base_of_v<S, T> && !std::is_base_of_v<Object, S>);
        for (const auto& inner : structInfo<S>().fields) {
            auto f = std::make_shared<PartFieldImpl<Component, T, S>>(inner.get());
            f->name = inner->name;
            f->hasRefs = inner->hasRefs;
            f->required = inner->required;
            add(std::move(f));
        }
        return *this;
    }
    template <class Fn>
    ClassBuilder& op(const char* name, Fn fn) {
        using C = typename MemberClass<Fn>::type;
        static_assert(std::is_base_of_v<C, T>);
        auto o = std::make_shared<OpImpl<C, Fn>>(fn);
        o->name = name;
        info_.ops[name] = std::move(o);
        return *this;
    }

  private:
    template <class C, class V>
    ClassBuilder& addField(const char* name, V C::*member, bool required) {
        static_assert(std::is_base_of_v<C, T>);
        auto f = std::make_shared<FieldImpl<Component, C, V>>(member);
        f->name = name;
        f->hasRefs = HasRemap<V>::value;
        f->required = required;
        return add(std::move(f));
    }
    ClassBuilder& add(std::shared_ptr<FieldOf<Component>> f) {
        info_.hasRefFields = info_.hasRefFields || f->hasRefs;
        for (auto& existing : info_.fields)
            if (existing->name == f->name) {
                existing = std::move(f);
                return *this;
            }
        info_.fields.push_back(std::move(f));
        return *this;
    }
    template <class F>
    struct MemberClass;
    template <class R, class K, class... A>
    struct MemberClass<R (K::*)(A...)> {
        using type = K;
    };
    ClassInfo& info_;
};

namespace detail {

template <class T>
ClassInfo* buildClass(const char* name, const ClassInfo* base) {
    auto* info = new ClassInfo();
    info->name = name;
    info->base = base;
    if (base) {
        info->fields = base->fields;
        info->dataChecks = base->dataChecks;
        info->ops = base->ops;
        info->hasRefFields = base->hasRefFields;
    }
    if constexpr (!std::is_abstract_v<T>) {
        info->create = []() -> Component* { return new T(); };
        info->clone = [](const Component& c) -> Component* {
            return new T(static_cast<const T&>(c));
        };
    }
    if constexpr (requires(ClassBuilder<T> & b) { T::describe(b); }) {
        ClassBuilder<T> builder(*info);
        T::describe(builder);
    }
    info->hasUpdate = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    info->hasFixedUpdate = !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
    info->hasLateUpdate = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
    registerClass(info);
    return info;
}

}  // namespace detail
}  // namespace md

// Inside a component class: MD_COMPONENT(Gun, Component)
#define MD_COMPONENT(Type, BaseType)                    \
  public:                                               \
    using Super = BaseType;                             \
    static const ::md::ClassInfo& staticClass();        \
    const ::md::ClassInfo& classInfo() const override { \
        return Type::staticClass();                     \
    }                                                   \
                                                        \
  public:

// In the class's .cpp file: MD_REGISTER_COMPONENT(Gun)
#define MD_REGISTER_COMPONENT(Type)                                             \
    const ::md::ClassInfo& Type::staticClass() {                                \
        static const ::md::ClassInfo* info =                                    \
            ::md::detail::buildClass<Type>(#Type, &Type::Super::staticClass()); \
        return *info;                                                           \
    }                                                                           \
    [[maybe_unused]] static const bool md_registered_##Type = (Type::staticClass(), true);
