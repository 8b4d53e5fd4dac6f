#include "enemies/LateLinks.h"

namespace md::late {
namespace {

// Writing a reference into the dump hands over the object it points at; that is all we keep.
class CatchObject final : public DumpContext {
  public:
    const GameObject* seen = nullptr;
    Json objectRef(const GameObject* object) override {
        seen = object;
        return Json();
    }
};

}  // namespace

GameObject* objectField(const Component* component, std::string_view field) {
    if (!component) return nullptr;
    const FieldOf<Component>* f = component->classInfo().findField(field);
    if (!f) return nullptr;
    CatchObject ctx;
    f->dump(component, ctx);
    return const_cast<GameObject*>(ctx.seen);
}

float numberField(const Component* component, std::string_view field, float fallback) {
    if (!component) return fallback;
    const FieldOf<Component>* f = component->classInfo().findField(field);
    if (!f) return fallback;
    CatchObject ctx;
    Json v = f->dump(component, ctx);
    return v.is_number() ? v.get<float>() : fallback;
}

}  // namespace md::late
