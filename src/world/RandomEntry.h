#pragma once
// A random entry of a template list (drops, loot), or nullptr when the list is empty: the drop
// is then skipped.
#include <vector>

#include "engine/core/GameObject.h"

namespace md::world {

GameObject* randomEntry(const std::vector<Ref<GameObject>>& list);

}  // namespace md::world
