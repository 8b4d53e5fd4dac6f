/*
 * Picks random list entries and reaches components through class and field names instead of their
 * types. Each lookup goes from the name to the class's registered field, then uses that field's
 * own load, dump or remap function. A name that is not found ends in false or nullptr, so callers
 * need no check beforehand.
 */
#include "world/LaterParts.h"

#include "engine/core/Random.h"

namespace md::world {

GameObject* randomEntry(const std::vector<Ref<GameObject>>& list) {
    if (list.empty()) return nullptr;
    // The upper bound is exclusive, so the index stays inside the list. An unset entry also gives
    // nullptr.
    return list[Random::Range(0, static_cast<int>(list.size()))].get();
}

}  // namespace md::world

#include "engine/core/Engine.h"

namespace md::world {
namespace {
class NoRefs final : public DumpContext {
  public:
    Json objectRef(const GameObject*) override { return Json(); }
};
// Loading needs a context even for a bool; this one turns down any object reference.
class NoObjects final : public LoadContext {
  public:
    GameObject* resolveObject(const Json&, std::string& error) override {
        error = "no references here";
        return nullptr;
    }
};
}  // namespace

bool setBoolField(Component* component, std::string_view field, bool value) {
    if (!component) return false;
    const FieldOf<Component>* f = component->classInfo().findField(field);
    if (!f) return false;
    NoObjects ctx;
    std::string error;
    // The result is that of the load, so a field that rejects a bool gives false too; the error
    // text is dropped.
    return f->load(component, Json(value), ctx, error);
}

bool boolField(const Component* component, std::string_view field) {
    if (!component) return false;
    const FieldOf<Component>* f = component->classInfo().findField(field);
    if (!f) return false;
    NoRefs ctx;
    Json v = f->dump(component, ctx);
    // A field of another type reads as false.
    return v.is_boolean() && v.get<bool>();
}

GameObject* objectField(Component* component, std::string_view field) {
    if (!component) return nullptr;
    const FieldOf<Component>* f = component->classInfo().findField(field);
    if (!f || !f->hasRefs) return nullptr;
    // Re-pointing the field's references with a map that keeps every one as it is shows the
    // object it holds, whatever handle type the field is.
    struct Seen final : Remapper {
        mutable Object* seen = nullptr;
        Object* map(Object* original) const override {
            // Keeps the first non-null reference, so a field holding several yields its first set
            // one.
            if (!seen) seen = original;
            return original;
        }
    } seen;
    f->remap(component, seen);
    if (auto* object = dynamic_cast<GameObject*>(seen.seen)) return object;
    // A reference to a component answers with the object that owns it.
    if (auto* part = dynamic_cast<Component*>(seen.seen)) return part->gameObject();
    return nullptr;
}

Component* findComponentNamed(std::string_view className) {
    // An unknown class ends here, without walking every object in the world.
    if (!findClass(className)) return nullptr;
    for (GameObject* o : Engine::get().objects())
        if (o && !o->isTemplate() && o->activeInHierarchy() && !o->pendingDestroy())
            if (Component* c = componentNamed(o, className)) return c;
    return nullptr;
}

}  // namespace md::world
