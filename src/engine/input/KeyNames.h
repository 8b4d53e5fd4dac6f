#pragma once
// The names input goes by: keys as the platform names them, in lower case with spaces as "_"
// ("w", "space", "left_shift", "f12"), and the game controller's buttons and axes ("a",
// "leftshoulder", "dpup"; "leftx", "righttrigger"). The presenter names what it receives with
// these, and the input script accepts only these, so that a script cannot press a key that no
// keyboard sends.
#include <string>
#include <string_view>

namespace md::Input {

// The name of a platform key code.
std::string keyNameOf(int keycode);

bool isKeyName(std::string_view name);
bool isPadButtonName(std::string_view name);
bool isPadAxisName(std::string_view name);

}  // namespace md::Input
