/*
 * Draws an index below the list's size; an empty handle also gives nullptr.
 */
#include "world/RandomEntry.h"

#include "engine/core/Random.h"

namespace md::world {

GameObject* randomEntry(const std::vector<Ref<GameObject>>& list) {
    if (list.empty()) return nullptr;
    return list[Random::Range(0, static_cast<int>(list.size()))].get();
}

}  // namespace md::world
