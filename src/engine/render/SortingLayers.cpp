/*
 * Keeps one shared list of layer names and turns a name into its position there. names(), exists()
 * and index() all go through ensureLoaded(), which reads the JSON file on first use and again when
 * the assets root changes, so no set-up call is needed. A non-empty list given to set() takes
 * precedence over the file until an empty one is passed.
 */
#include "engine/render/SortingLayers.h"

#include <algorithm>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"

namespace md::SortingLayers {
namespace {

struct State {
    std::vector<std::string> names;
    std::string loadedRoot;
    bool overridden = false;
    bool loaded = false;
    // Unknown names already warned about; std::less<> lets find() take a string_view without
    // building a string.
    std::set<std::string, std::less<>> reported;
};

State& state() {
    static State s;
    return s;
}

const std::vector<std::string>& fallback() {
    static const std::vector<std::string> n = {"Background", "Ground",  "Default",   "Objects",
                                               "Player",     "Effects", "Foreground"};
    return n;
}

void ensureLoaded() {
    State& s = state();
    if (s.overridden || (s.loaded && s.loadedRoot == Assets::root())) return;
    // Set before reading, so that a missing or malformed file is not read and reported again on
    // each lookup.
    s.loaded = true;
    s.loadedRoot = Assets::root();
    s.names = fallback();
    const std::string path = Assets::root() + "/sorting_layers.json";
    if (!files::exists(path)) return;
    std::string error;
    auto text = files::read(path, 1 << 16, &error);
    if (!text) {
        Log::error("sorting layers: " + error);
        return;
    }
    nlohmann::json j = nlohmann::json::parse(*text, nullptr, false, true);
    if (j.is_discarded() || !j.is_object() || !j.contains("sortingLayers") ||
        !j["sortingLayers"].is_array()) {
        Log::error(Assets::displayName(path) +
                   ": expected {\"sortingLayers\": [names, back to front]}; using the defaults");
        return;
    }
    // Gathered apart from s.names, so that a bad entry halfway leaves the built-in list whole.
    std::vector<std::string> names;
    for (const auto& v : j["sortingLayers"]) {
        if (!v.is_string()) {
            Log::error(Assets::displayName(path) + ": sorting layer names must be strings");
            return;
        }
        names.push_back(v.get<std::string>());
    }
    // index() falls back to "Default", so the list must hold it; appended last, it is the
    // front-most layer.
    if (std::find(names.begin(), names.end(), "Default") == names.end()) names.push_back("Default");
    s.names = std::move(names);
}

}  // namespace

const std::vector<std::string>& names() {
    ensureLoaded();
    return state().names;
}

bool exists(std::string_view name) {
    const auto& n = names();
    return std::find(n.begin(), n.end(), name) != n.end();
}

int index(std::string_view name) {
    const auto& n = names();
    for (std::size_t i = 0; i < n.size(); ++i)
        if (n[i] == name) return static_cast<int>(i);
    State& s = state();
    if (s.reported.find(name) == s.reported.end()) {
        s.reported.emplace(name);
        Log::warning("unknown sorting layer \"" + std::string(name) + "\"; drawn as \"Default\"");
    }
    for (std::size_t i = 0; i < n.size(); ++i)
        if (n[i] == "Default") return static_cast<int>(i);
    return 0;
}

void set(std::vector<std::string> list) {
    State& s = state();
    s.overridden = !list.empty();
    s.names = std::move(list);
    // With an empty list this makes the next lookup read the file again.
    s.loaded = false;
    s.reported.clear();
    if (s.overridden && std::find(s.names.begin(), s.names.end(), "Default") == s.names.end())
        s.names.push_back("Default");
}

}  // namespace md::SortingLayers
