#pragma once
// The state dump: the scene name, the frame number and every object of the running world (path,
// tag, layer, active flags, world position) with its components' fields. Two runs with the same
// seed and input give the same dump, frame for frame; the hash makes that cheap to compare.
#include <cstdint>
#include <string>

#include "engine/core/Reflection.h"

namespace md {

Json dumpState();
std::uint64_t stateHash();
// Writes the dump atomically; false with a reason when it cannot.
bool writeStateDump(const std::string& path, std::string* error);

}  // namespace md
