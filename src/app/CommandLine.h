#pragma once
// The game's flags, read into RunOptions. Numbers are taken in decimal only, whole and within
// their bounds; anything else is refused with a message naming the flag and what it expects.
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "app/Runner.h"

namespace md {

// The longest run --frames asks for: about 19 days at 60 frames a second. Far past any scripted
// run, and a count that no loop counter can overflow.
inline constexpr long kMaxFrames = 100'000'000;

// Parses argv. Returns nothing when the game should run with `options`, or the exit code to end
// with: 0 after --help or --version (printed to out), 2 for a flag that cannot be used (the
// reason printed to err).
std::optional<int> parseCommandLine(int argc, const char* const* argv, RunOptions& options,
                                    std::ostream& out, std::ostream& err);

// A whole decimal number from min to max ("0x10", "+5", "1e3", " 7" and "-1" for an unsigned
// range are not). False, with what went wrong in *why, otherwise.
bool parseWholeNumber(const std::string& text, std::uint64_t min, std::uint64_t max,
                      std::uint64_t& out);

}  // namespace md
