#pragma once
// What the parts of the physics world share: the conversions to and from Box2D and the small
// helpers its records need. Seen only by the files of engine/physics that implement PhysicsWorld.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace md::physics_detail {

inline b2Vec2 tob2(Vec2 v) {
    return {v.x, v.y};
}
inline Vec2 fromb2(const b2Vec2& v) {
    return {v.x, v.y};
}

inline std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
    return h ^ (v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2));
}

// Changes whenever a transform on the chain from `t` up to (not including) `stop` is written or
// re-parented: the cheap test for "somebody moved this object".
inline std::uint64_t chainKey(const Transform* t, const Transform* stop) {
    std::uint64_t k = 1469598103934665603ull;
    for (; t && t != stop; t = t->parent())
        k = mix(mix(k, reinterpret_cast<std::uintptr_t>(t)), t->version());
    return k;
}

// Turns a normal round without leaving a negative zero in data and dumps.
inline Vec2 flip(Vec2 v) {
    return {0.0f - v.x, 0.0f - v.y};
}

inline bool finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

inline void grow(b2AABB& box, const b2AABB& add, bool& first) {
    if (first)
        box = add;
    else
        box.Combine(add);
    first = false;
}

template <class Fn>
void forEachComponent(GameObject* o, Fn&& fn) {
    // Hooks may add components: index afresh each time.
    for (std::size_t i = 0; i < o->components().size(); ++i) fn(o->components()[i].get());
}

inline void removeFrom(std::vector<std::uint32_t>& list, std::uint32_t value) {
    auto it = std::find(list.begin(), list.end(), value);
    if (it != list.end()) {
        *it = list.back();
        list.pop_back();
    }
}

}  // namespace md::physics_detail
