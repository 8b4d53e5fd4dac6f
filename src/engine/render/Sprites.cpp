/*
 * Keeps one process-wide library of sprite sheets, filled from the .sprite files in the sprites
 * subfolder of the assets root and from sheets added in code. Lookups go through ensureLoaded,
 * which reads the files on first use or after the root changes; addOwned stores each sheet and
 * index enters its frames in byName. The map points into the stored sheets, so the two must be
 * dropped or rebuilt together.
 */
#include "engine/render/Sprites.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"

namespace md::Sprites {
namespace {

// Lookups by string_view without building a std::string (frames are looked up every frame).
struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct Library {
    // A deque-like store: sheets are never moved once added, so frame pointers stay valid.
    std::vector<std::unique_ptr<Sheet>> owned;
    // Refilled on each sheets() call, which returns a reference to this one vector.
    std::vector<const Sheet*> view;
    std::unordered_map<std::string, const SpriteFrame*, NameHash, std::equal_to<>> byName;
    std::set<std::string, std::less<>> reportedMissing;
    std::string loadedRoot;
    bool loaded = false;
    std::uint64_t generation = 1;
};

Library& lib() {
    static Library l;
    return l;
}

// The map stores addresses of frames inside the sheet, so the sheet must already sit in its final
// heap object. emplace leaves an existing entry alone, which is what lets the first definition
// win.
void index(const Sheet& sheet) {
    Library& l = lib();
    for (const SpriteFrame& f : sheet.sheet.frames()) {
        auto [it, inserted] = l.byName.emplace(f.name, &f);
        if (!inserted)
            Log::warning("sprite frame \"" + f.name + "\" of " + sheet.name +
                         " is already defined elsewhere; the first one is used");
    }
}

void addOwned(std::string name, SpriteSheet sheet, bool fromFile) {
    Library& l = lib();
    auto s = std::make_unique<Sheet>();
    s->name = std::move(name);
    s->sheet = std::move(sheet);
    s->fromFile = fromFile;
    index(*s);
    l.owned.push_back(std::move(s));
    ++l.generation;
}

void ensureLoaded() {
    Library& l = lib();
    if (l.loaded && l.loadedRoot == Assets::root()) return;
    if (l.loaded) {
        // The assets folder changed (tests switch it): sheets added in code stay, files reload.
        std::vector<std::unique_ptr<Sheet>> keep;
        for (auto& s : l.owned)
            if (!s->fromFile) keep.push_back(std::move(s));
        l.owned = std::move(keep);
        // Entries of the dropped files would dangle, so the map is rebuilt from the kept sheets.
        // They are indexed before the new files and therefore win a shared name.
        l.byName.clear();
        for (auto& s : l.owned) index(*s);
        ++l.generation;
    }
    // Set before the folder is read, so a missing folder or a broken file is not tried again on
    // each lookup, only after a root change or reset().
    l.loaded = true;
    l.loadedRoot = Assets::root();
    const std::filesystem::path dir = std::filesystem::path(Assets::root()) / "sprites";
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) return;
    std::vector<std::filesystem::path> files;
    for (auto it = std::filesystem::directory_iterator(dir, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
        if (it->path().extension() == ".sprite") files.push_back(it->path());
    // Directory order is unspecified; sorting makes the load order, and with it the winner among
    // duplicate frame names, repeatable.
    std::sort(files.begin(), files.end());
    for (const auto& path : files) {
        std::string error;
        auto sheet = SpriteSheet::load(path.string(), &error);
        if (!sheet) {
            Log::error("sprites: " + error);
            continue;
        }
        addOwned(path.stem().string(), std::move(*sheet), true);
    }
}

}  // namespace

const SpriteFrame* tryFind(std::string_view frameName) {
    if (frameName.empty()) return nullptr;
    ensureLoaded();
    auto& m = lib().byName;
    auto it = m.find(frameName);
    return it == m.end() ? nullptr : it->second;
}

const SpriteFrame* find(std::string_view frameName) {
    const SpriteFrame* f = tryFind(frameName);
    if (!f && !frameName.empty()) {
        auto& reported = lib().reportedMissing;
        if (reported.find(frameName) == reported.end()) {
            reported.emplace(frameName);
            Log::warning("no sprite frame named \"" + std::string(frameName) + "\"");
        }
    }
    return f;
}

const std::vector<const Sheet*>& sheets() {
    ensureLoaded();
    Library& l = lib();
    l.view.clear();
    for (auto& s : l.owned) l.view.push_back(s.get());
    return l.view;
}

void add(std::string name, SpriteSheet sheet) {
    ensureLoaded();
    addOwned(std::move(name), std::move(sheet), false);
}

std::uint64_t generation() {
    ensureLoaded();
    return lib().generation;
}

void reset() {
    Library& l = lib();
    l.owned.clear();
    l.view.clear();
    l.byName.clear();
    l.reportedMissing.clear();
    l.loaded = false;
    l.loadedRoot.clear();
    // Counts on instead of restarting at 1, so a cache holding an old number cannot take the new
    // library for the one it knew.
    ++l.generation;
}

}  // namespace md::Sprites
