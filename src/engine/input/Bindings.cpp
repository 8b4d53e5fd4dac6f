/*
 * Holds the default key and pad bindings, lays a JSON settings file over them and writes them back
 * out. fromJson starts from defaults() and replaces only the entries that pass their checks, so a
 * bad entry costs no more than itself. loadOrCreate joins the steps: it reads the file if it can,
 * and otherwise falls back to the defaults and, in most cases, saves them for the player to edit.
 */
#include "engine/input/Bindings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/platform/JsonFile.h"

namespace md {
namespace {

// The names a gamepad binding may use; fromJson refuses others. Both triggers stand in this list
// beside the buttons, so they bind in the same way. A name used in the pad defaults must be here
// too, or a saved file would be refused when read back.
const std::vector<std::string> kPadButtons = {"a",
                                              "b",
                                              "x",
                                              "y",
                                              "back",
                                              "guide",
                                              "start",
                                              "leftstick",
                                              "rightstick",
                                              "leftshoulder",
                                              "rightshoulder",
                                              "dpup",
                                              "dpdown",
                                              "dpleft",
                                              "dpright",
                                              "misc1",
                                              "paddle1",
                                              "paddle2",
                                              "paddle3",
                                              "paddle4",
                                              "touchpad",
                                              "lefttrigger",
                                              "righttrigger"};

// Checks the form only: 1 to 32 bytes with no capital A to Z. "space" passes and "Space" does not,
// but whether such a key exists is not looked up here.
bool validKeyName(const std::string& k) {
    if (k.empty() || k.size() > 32) return false;
    for (char c : k)
        if (c >= 'A' && c <= 'Z') return false;
    return true;
}

}  // namespace

// fromJson accepts these action names and no others. Each has an entry in both tables of
// defaults(), so an action added here needs one there as well.
const std::vector<std::string>& Bindings::actions() {
    static const std::vector<std::string> a = {"moveUp",  "moveDown", "moveLeft", "moveRight",
                                               "fire",    "dash",     "switch",   "defaultGun",
                                               "grenade", "ultimate", "interact", "pause"};
    return a;
}

Bindings Bindings::defaults() {
    Bindings b;
    b.keyboard = {{"moveUp", {"w", "up"}},
                  {"moveDown", {"s", "down"}},
                  {"moveLeft", {"a", "left"}},
                  {"moveRight", {"d", "right"}},
                  {"fire", {"mouse_left"}},
                  {"dash", {"space", "left_shift"}},
                  {"switch", {"q"}},
                  {"defaultGun", {"1"}},
                  {"grenade", {"g", "mouse_right"}},
                  {"ultimate", {"f"}},
                  {"interact", {"e"}},
                  {"pause", {"escape", "p"}}};
    b.gamepad = {{"moveUp", {"dpup"}},
                 {"moveDown", {"dpdown"}},
                 {"moveLeft", {"dpleft"}},
                 {"moveRight", {"dpright"}},
                 {"fire", {"righttrigger"}},
                 {"dash", {"leftshoulder", "b"}},
                 {"switch", {"y"}},
                 {"defaultGun", {"x"}},
                 {"grenade", {"rightshoulder"}},
                 {"ultimate", {"lefttrigger"}},
                 {"interact", {"a"}},
                 {"pause", {"start"}}};
    return b;
}

// Always returns usable bindings, even when j is not an object. Problems are added to errors,
// which may be null when the caller does not want them.
Bindings Bindings::fromJson(const nlohmann::json& j, std::vector<std::string>* errors) {
    Bindings b = defaults();
    auto err = [&](const std::string& e) {
        if (errors) errors->push_back(e);
    };
    if (!j.is_object()) {
        err("expected a JSON object");
        return b;
    }
    auto readTable = [&](const char* section, auto& table, bool pad) {
        if (!j.contains(section)) return;
        const auto& t = j[section];
        if (!t.is_object()) {
            err(std::string(section) +
                ": expected an object of action: [inputs]; the defaults are kept");
            return;
        }
        for (auto it = t.begin(); it != t.end(); ++it) {
            const auto& acts = actions();
            if (std::find(acts.begin(), acts.end(), it.key()) == acts.end()) {
                err(std::string(section) + ": unknown action \"" + it.key() + "\" (ignored)");
                continue;
            }
            // Inputs gather in a separate list, and one bad name rejects the whole list. With
            // "dash": ["space", "Shift"] the capital S fails, so dash keeps its default of space
            // and left_shift.
            std::vector<std::string> inputs;
            const auto& v = it.value();
            bool ok = true;
            auto add = [&](const nlohmann::json& e) {
                if (!e.is_string()) {
                    err(std::string(section) + "." + it.key() +
                        ": inputs must be strings; the default is kept");
                    ok = false;
                    return;
                }
                const std::string name = e.get<std::string>();
                const bool known = pad ? std::find(kPadButtons.begin(), kPadButtons.end(), name) !=
                                             kPadButtons.end()
                                       : validKeyName(name);
                if (!known) {
                    err(std::string(section) + "." + it.key() + ": \"" + name + "\" is not " +
                        (pad ? "a pad button or trigger name" : "a key name (lower case)") +
                        "; the default is kept");
                    ok = false;
                    return;
                }
                inputs.push_back(name);
            };
            // A bare string counts as a list of one, so "fire": "f" equals "fire": ["f"]. An empty
            // array passes too and leaves the action with no input in this table.
            if (v.is_array())
                for (const auto& e : v) add(e);
            else
                add(v);
            // The new list replaces the default instead of adding to it: "moveUp": ["i"] drops
            // both w and up.
            if (ok) table[it.key()] = std::move(inputs);
        }
    };
    readTable("keyboard", b.keyboard, false);
    readTable("gamepad", b.gamepad, true);
    auto readFloat = [&](const char* key, float& out, float lo, float hi) {
        if (!j.contains(key)) return;
        const auto& v = j[key];
        // The type test must come first, because get throws on a value that is not a number. Both
        // bounds are included: a deadZone of 0.95 becomes the same float as the limit and passes,
        // while 1 is refused and the default stays.
        if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<float>() < lo ||
            v.get<float>() > hi) {
            char range[64];
            std::snprintf(range, sizeof range, "%g to %g", lo, hi);
            err(std::string(key) + ": expected a number from " + range + "; the default is kept");
            return;
        }
        out = v.get<float>();
    };
    readFloat("deadZone", b.deadZone, 0, 0.95f);
    readFloat("padFireZone", b.padFireZone, 0, 1);
    readFloat("mouseAimReach", b.mouseAimReach, 0, 1);
    if (j.contains("mouseAim")) {
        if (j["mouseAim"].is_boolean())
            b.mouseAim = j["mouseAim"].get<bool>();
        else
            err("mouseAim: expected true or false; the default is kept");
    }
    // A new setting must be listed here as well as read above, or it would take effect and still
    // be reported as unknown.
    static const char* known[] = {"keyboard",    "gamepad",  "deadZone",
                                  "padFireZone", "mouseAim", "mouseAimReach"};
    for (auto it = j.begin(); it != j.end(); ++it)
        if (std::none_of(std::begin(known), std::end(known),
                         [&](const char* k) { return it.key() == k; }))
            err("unknown setting \"" + it.key() + "\" (ignored)");
    return b;
}

// Uses the same keys that fromJson reads, so the output can be loaded again. Floats widen to
// double in JSON: 0.95f is written as 0.949999988079071, which reads back as the same float.
nlohmann::json Bindings::toJson() const {
    nlohmann::json j = nlohmann::json::object();
    nlohmann::json kb = nlohmann::json::object(), gp = nlohmann::json::object();
    for (const auto& [k, v] : keyboard) kb[k] = v;
    for (const auto& [k, v] : gamepad) gp[k] = v;
    j["keyboard"] = kb;
    j["gamepad"] = gp;
    j["deadZone"] = deadZone;
    j["padFireZone"] = padFireZone;
    j["mouseAim"] = mouseAim;
    j["mouseAimReach"] = mouseAimReach;
    return j;
}

Bindings Bindings::loadOrCreate(const std::string& path) {
    bool keptAside = false;
    jsonfile::Result r = jsonfile::load(path, 1 << 16, "the key bindings", &keptAside);
    if (r.status == jsonfile::Status::Loaded) {
        std::vector<std::string> errors;
        Bindings b = fromJson(r.value, &errors);
        // Bad entries are logged but the file is left as it is, so the player's text stays there
        // to be corrected.
        for (const auto& e : errors) Log::error(path + ": " + e);
        return b;
    }
    // A damaged file that was not kept aside must not be overwritten, so the defaults are returned
    // without writing. Otherwise control goes on to write a fresh file at the same path.
    if (r.status == jsonfile::Status::Damaged && !keptAside) return defaults();
    Bindings b = defaults();
    std::string error;
    // A failed write is only a warning, since the defaults in memory work without the file.
    if (!files::writeAtomic(path, b.toJson().dump(2) + "\n", &error))
        Log::warning("cannot write the default key bindings: " + error);
    return b;
}

}  // namespace md
