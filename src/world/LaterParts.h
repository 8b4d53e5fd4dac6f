#pragma once
// Reaching behaviours that may not be part of the build yet (the tutorial's lock, floating
// enemies, the drill artefact's flag). They are looked up by their class
// name and their operations and fields by name, so a scene works the same before and after they
// land, and a missing one is simply skipped.
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"

namespace md::world {

// The first component of `object` whose class is, or derives from, the class of that name.
inline Component* componentNamed(const GameObject* object, std::string_view className) {
    const ClassInfo* cls = findClass(className);
    if (!object || !cls) return nullptr;
    for (const auto& c : object->components())
        if (c && c->classInfo().isA(*cls)) return c.get();
    return nullptr;
}

// Calls the operation when the component's class has one by that name; false otherwise.
inline bool callIfPresent(Component* component, std::string_view operation) {
    if (!component || !component->classInfo().findOp(operation)) return false;
    return component->CallByName(operation);
}

// A random entry of a template list, or nullptr when the list is empty (the drop is skipped).
GameObject* randomEntry(const std::vector<Ref<GameObject>>& list);

}  // namespace md::world

namespace md::world {

// A bool field of a component by name (false when the component or the field is missing).
bool boolField(const Component* component, std::string_view field);
// Sets a bool field of a component by name; false when the component or the field is missing.
bool setBoolField(Component* component, std::string_view field, bool value);
// The object a reference field of a component names, by the field's name (nullptr when the
// component, the field or the object is missing).
GameObject* objectField(Component* component, std::string_view field);
// The first active component of that class name in the running world.
Component* findComponentNamed(std::string_view className);

}  // namespace md::world
