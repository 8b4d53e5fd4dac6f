/*
 * Loads the font table on first use and answers which face a label should draw with. A name is
 * looked up as a role of the current locale, then as a face, and the result passes a file check
 * that falls back to the locale's regular face and then to English. All state sits in one static
 * table, and lookups reload it when the asset root changes. Faces are handed out as pointers into
 * that table, so they last only until a reload or a reset.
 */
#include "engine/render/Fonts.h"

#include <algorithm>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"

namespace md::Fonts {
namespace {

// Faces and locales come from the table file and are replaced on a reload. The chosen locale, the
// messages already reported and the file checks carry over to the new root.
struct Table {
    std::map<std::string, Face, std::less<>> faces;
    std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> locales;
    std::vector<std::string> order;
    std::string locale = "en";
    std::string loadedRoot;
    bool loaded = false;
    std::set<std::string, std::less<>> reported;
    std::map<std::string, bool, std::less<>> present;  // file -> exists, checked once
    // Points into faces. Map nodes do not move when others are added, so the pointers hold until
    // faces is cleared.
    std::vector<const Face*> fallbacks;
    // Holds the locale and the asset root joined by "|", because a new root replaces the faces as
    // well.
    std::string fallbacksFor;  // the locale the list was built for
};

Table& table() {
    static Table t;
    return t;
}

void reportOnce(const std::string& key, const std::string& line) {
    auto& r = table().reported;
    if (r.insert(key).second) Log::error(line);
}

// Used when the table file is missing or unreadable, so that labels still draw.
void builtIn(Table& t) {
    t.faces["DejaVu Sans"] = {"DejaVu Sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0,
                              "fonts-dejavu-core"};
    t.locales["en"]["Regular"] = "DejaVu Sans";
    // Only "en" has a font set here, so setLocaleIndex(1) finds "ja" in the order, then warns and
    // keeps the current locale.
    t.order = {"en", "ja", "ko"};
}

void ensureLoaded() {
    Table& t = table();
    if (t.loaded && t.loadedRoot == Assets::root()) return;
    // Marked as loaded before reading, so a missing or bad file is not read again on every lookup.
    t.loaded = true;
    t.loadedRoot = Assets::root();
    t.faces.clear();
    t.locales.clear();
    t.order.clear();
    const std::string path = Assets::root() + "/fonts.json";
    const std::string shown = Assets::displayName(path);
    std::string error;
    auto text = files::read(path, 1 << 20, &error);
    if (!text) {
        reportOnce("table", "fonts: " + error + "; using DejaVu Sans only");
        builtIn(t);
        return;
    }
    // The arguments turn exceptions off and allow comments in the file; a syntax error then yields
    // a discarded value, tested below.
    auto j = nlohmann::json::parse(*text, nullptr, false, true);
    // A single bad entry rejects the whole file: faces and locales read so far are dropped, and
    // builtIn also overwrites the order.
    auto bad = [&](const std::string& why) {
        reportOnce("table", shown + ": " + why + "; using DejaVu Sans only");
        t.faces.clear();
        t.locales.clear();
        builtIn(t);
    };
    if (j.is_discarded() || !j.is_object()) return bad("not a JSON object");
    if (!j.contains("faces") || !j["faces"].is_object()) return bad("\"faces\" must be an object");
    for (auto it = j["faces"].begin(); it != j["faces"].end(); ++it) {
        const auto& f = it.value();
        if (!f.is_object() || !f.contains("file") || !f["file"].is_string())
            return bad("face \"" + it.key() + "\" needs a \"file\"");
        Face face;
        face.name = it.key();
        face.file = f["file"].get<std::string>();
        if (f.contains("index")) {
            if (!f["index"].is_number_integer() || f["index"].get<int>() < 0)
                return bad("face \"" + it.key() + "\": \"index\" must be a whole number >= 0");
            face.index = f["index"].get<int>();
        }
        if (f.contains("package") && f["package"].is_string())
            face.package = f["package"].get<std::string>();
        t.faces[face.name] = face;
    }
    if (!j.contains("locales") || !j["locales"].is_object())
        return bad("\"locales\" must be an object");
    // Faces must be complete by now, since each role is checked against them. A role that names an
    // unknown face is refused here and not at drawing time.
    for (auto it = j["locales"].begin(); it != j["locales"].end(); ++it) {
        if (!it.value().is_object()) return bad("locale \"" + it.key() + "\" must be an object");
        for (auto r = it.value().begin(); r != it.value().end(); ++r) {
            if (!r.value().is_string() || !t.faces.count(r.value().get<std::string>()))
                return bad("locale \"" + it.key() + "\", role \"" + r.key() +
                           "\" names no face of \"faces\"");
            t.locales[it.key()][r.key()] = r.value().get<std::string>();
        }
        // The regular role is required because localeFace() and the fallback list rest on it.
        if (!t.locales[it.key()].count("Regular"))
            return bad("locale \"" + it.key() + "\" has no \"Regular\" face");
    }
    if (j.contains("order") && j["order"].is_array())
        for (const auto& c : j["order"])
            if (c.is_string()) t.order.push_back(c.get<std::string>());
    if (!t.locales.count("en")) return bad("there is no \"en\" locale");
}

// The first answer for a path is kept, so a font installed or removed while the program runs goes
// unnoticed until reset().
bool present(const std::string& file) {
    auto& cache = table().present;
    auto it = cache.find(file);
    if (it == cache.end()) it = cache.emplace(file, files::exists(file)).first;
    return it->second;
}

// Turns a face whose file is absent into null. The report is keyed by file, so two faces in one
// missing collection give one message, carrying the name of the face asked for first.
const Face* checked(const Face* f) {
    if (!f) return nullptr;
    if (!present(f->file)) {
        reportOnce("missing:" + f->file,
                   "font \"" + f->name + "\" is missing: " + f->file +
                       (f->package.empty() ? std::string()
                                           : " (install the Debian package " + f->package + ")"));
        return nullptr;
    }
    return f;
}

// Looks up the table only and does not test the file; callers add checked() or present() for that.
const Face* roleOf(std::string_view locale, std::string_view role) {
    Table& t = table();
    auto l = t.locales.find(locale);
    if (l == t.locales.end()) return nullptr;
    auto r = l->second.find(role);
    if (r == l->second.end()) return nullptr;
    auto f = t.faces.find(r->second);
    return f == t.faces.end() ? nullptr : &f->second;
}

}  // namespace

// Null only if neither the current locale's regular face nor the English one has its file. After a
// root change the current locale may have no font set, and English then serves too.
const Face* localeFace() {
    ensureLoaded();
    if (const Face* f = checked(roleOf(table().locale, "Regular"))) return f;
    return checked(roleOf("en", "Regular"));
}

const Face* resolve(std::string_view fontName) {
    ensureLoaded();
    Table& t = table();
    if (fontName.empty()) return localeFace();
    // Roles come before faces, so a face called "Bold" cannot be reached by name in a locale that
    // has a "Bold" role. If the role's file is missing, the regular face is used and no face of
    // that name is tried.
    if (const Face* f = roleOf(t.locale, fontName)) {
        if (const Face* ok = checked(f)) return ok;
        return localeFace();
    }
    auto it = t.faces.find(fontName);
    if (it != t.faces.end()) {
        if (const Face* ok = checked(&it->second)) return ok;
        return localeFace();
    }
    reportOnce("unknown:" + std::string(fontName),
               "unknown font \"" + std::string(fontName) + "\"; the locale's font is used");
    return localeFace();
}

// The same vector is rebuilt in place after a locale or root change, so a reference or iterator
// kept from an earlier call then sees different contents or is invalid.
const std::vector<const Face*>& fallbacks() {
    ensureLoaded();
    Table& t = table();
    if (t.fallbacksFor != t.locale + "|" + t.loadedRoot) {
        t.fallbacks.clear();
        auto add = [&](const Face* f) {
            // Uses present() and not checked(), so an absent fallback is skipped without a
            // message. A face shared by several locales is listed once, at its earliest place.
            if (f && present(f->file) &&
                std::find(t.fallbacks.begin(), t.fallbacks.end(), f) == t.fallbacks.end())
                t.fallbacks.push_back(f);
        };
        add(roleOf(t.locale, "Regular"));
        // With "ko" current and the order en, ja, ko, the faces are tried as ko, en, ja. Locales
        // absent from the order follow, sorted by code.
        for (const std::string& code : t.order) add(roleOf(code, "Regular"));
        for (const auto& [code, roles] : t.locales) add(roleOf(code, "Regular"));
        t.fallbacksFor = t.locale + "|" + t.loadedRoot;
    }
    return t.fallbacks;
}

void setLocale(std::string_view code) {
    ensureLoaded();
    Table& t = table();
    if (!t.locales.count(code)) {
        Log::warning("fonts: no font set for locale \"" + std::string(code) + "\"");
        return;
    }
    t.locale = std::string(code);
}

void setLocaleIndex(int index) {
    ensureLoaded();
    const auto& order = table().order;
    if (index < 0 || index >= static_cast<int>(order.size())) {
        Log::warning("fonts: no locale with index " + std::to_string(index));
        return;
    }
    setLocale(order[static_cast<std::size_t>(index)]);
}

const std::string& locale() {
    return table().locale;
}

// Asks the file system anew, bypassing the cached answers. Lines are appended to the report, which
// may be null if only the result matters.
bool checkFiles(std::string* report) {
    ensureLoaded();
    bool ok = true;
    for (const auto& [name, f] : table().faces)
        if (!files::exists(f.file)) {
            ok = false;
            if (report)
                *report += "font \"" + name + "\": " + f.file + " is missing" +
                           (f.package.empty() ? "" : " (Debian package " + f.package + ")") + "\n";
        }
    return ok;
}

void reset() {
    Table& t = table();
    // Also forgets which messages were reported, so they can be logged again. Every Face pointer
    // handed out before is invalid from here on.
    t = Table{};
}

}  // namespace md::Fonts
