#pragma once
// The desktop's controls: which keys, mouse buttons and pad buttons press which action, and how
// the pad's sticks and the mouse drive the on-screen sticks. The player edits them in
// <data folder>/bindings.json (written with the defaults when missing); docs/controls.md lists
// the defaults.
//
//   {
//     "keyboard": {"moveUp": ["w", "up"], "fire": ["mouse_left"], "dash": ["space"], ...},
//     "gamepad":  {"fire": ["righttrigger"], "dash": ["leftshoulder", "b"], ...},
//     "deadZone": 0.2,        pad sticks: share of the travel that reads as centred
//     "padFireZone": 0.9,     the aiming stick pushed this far fires
//     "mouseAim": true,       the mouse pointer aims, relative to the player
//     "mouseAimReach": 0.5    how far the mouse pushes the aiming stick when not firing
//   }
//
// Keyboard entries are key names as Input gives them ("w", "left_shift", "escape") or
// "mouse_left", "mouse_right", "mouse_middle"; gamepad entries are button names ("a",
// "leftshoulder", "start") or the triggers "lefttrigger" and "righttrigger".
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace md {

struct Bindings {
    // Actions in the order the files list them.
    static const std::vector<std::string>& actions();

    std::map<std::string, std::vector<std::string>, std::less<>> keyboard;
    std::map<std::string, std::vector<std::string>, std::less<>> gamepad;
    float deadZone = 0.2f;
    float padFireZone = 0.9f;
    bool mouseAim = true;
    float mouseAimReach = 0.5f;

    static Bindings defaults();

    // Reads bindings over the defaults: what the document names replaces the default of that
    // action; everything wrong is reported in *errors (one line each) and skipped.
    static Bindings fromJson(const nlohmann::json& j, std::vector<std::string>* errors);
    nlohmann::json toJson() const;

    // Loads <path>; a missing file is created with the defaults, a damaged one is reported and
    // kept aside (as "<path>.bad") before the defaults are written in its place.
    static Bindings loadOrCreate(const std::string& path);
};

}  // namespace md
