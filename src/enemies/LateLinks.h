#pragma once
// Fields of behaviours that are looked up by name because they may not be part of the build yet
// (the boss, the gun's crosshair). A missing class or field reads
// as empty, so the code around it works the same before and after its owner lands.
#include <string_view>

#include "engine/core/GameObject.h"
#include "world/LaterParts.h"

namespace md::late {

using world::boolField;
using world::callIfPresent;
using world::componentNamed;
using world::findComponentNamed;

// The object an object-reference field points at (nullptr when unset, gone or missing).
GameObject* objectField(const Component* component, std::string_view field);
// A number field (int or float) read as a float; `fallback` when missing.
float numberField(const Component* component, std::string_view field, float fallback = 0);

}  // namespace md::late
