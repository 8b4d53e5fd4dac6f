/*
 * Turns an index or size that a List refused into one error line, outside the template, so List.h
 * need not include Log.h.
 */
#include "engine/core/List.h"

#include <string>

#include "engine/core/Log.h"

namespace md::detail {

void reportListMisuse(const char* operation, std::size_t index, std::size_t size) {
    Log::error(std::string("List ") + operation + ": " + std::to_string(index) +
               " is out of range for a list of " + std::to_string(size) + " items; skipped");
}

}  // namespace md::detail
