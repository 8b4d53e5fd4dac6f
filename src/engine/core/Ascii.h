#pragma once
// ASCII text to bytes and back, as the cloud save text is stored. A character outside ASCII
// becomes '?' both ways, so the result is always plain ASCII.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace md::ascii {

std::vector<std::uint8_t> encode(std::string_view text);
std::string decode(const std::vector<std::uint8_t>& bytes);

}  // namespace md::ascii
