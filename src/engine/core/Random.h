#pragma once
// The engine's one random source. Seeded from --seed, so a run with the same seed and input plays
// out the same. The generator is our own (xoshiro128**), not the standard library's
// distributions, whose results differ between library versions.
#include <cstdint>

#include "engine/core/Math.h"

namespace md::Random {

void seed(std::uint64_t seed);
std::uint32_t nextU32();

// Integer in [min, max). An empty range gives min, which the caller must not use as an index.
// Reversed bounds are swapped, so the result always lies between the two.
int Range(int min, int max);
// Float in [min, max], both ends included; reversed bounds are swapped.
float Range(float min, float max);
// Float in [0, 1].
float value();
// A point inside the unit sphere (uniform).
Vec3 insideUnitSphere();
// A point inside the unit circle (uniform).
Vec2 insideUnitCircle();

}  // namespace md::Random
