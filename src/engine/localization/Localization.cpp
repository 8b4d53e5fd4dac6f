/*
 * Loads a folder's locale list and text tables, answers lookups from the selected locale, and
 * tells listeners when the selection or the data changes. The locales, tables and phrases are
 * parallel vectors indexed by selected_, so load builds all three aside and moves them in together
 * once everything has parsed. Before a successful load the vectors are empty, and lookups fall
 * back to an empty locale, a null phrase or the key itself. Both load and selectLocale finish in
 * notifyChange, when the new state is already in place for listeners to read.
 */
#include "engine/localization/Localization.h"

#include <nlohmann/json.hpp>

#include "engine/core/Files.h"
#include "engine/core/JsonParse.h"
#include "engine/core/Log.h"

namespace md {
namespace {

using nlohmann::json;

constexpr std::size_t kMaxCodeLength = 16;

// A code names its table file, so it may only be a plain name: no separators, no dots, nothing
// that could walk out of the locale folder.
bool isPlainCode(const std::string& code) {
    if (code.empty() || code.size() > kMaxCodeLength) return false;
    for (char c : code) {
        // Plain ASCII ranges, so the answer does not depend on the C locale and a byte of a
        // multi-byte UTF-8 letter is refused.
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!ok) return false;
    }
    return true;
}

bool readJson(const std::string& path, json& out, std::string& error) {
    std::string readError;
    auto text = files::read(path, Localization::kMaxFileBytes, &readError);
    if (!text) {
        error = readError;
        return false;
    }
    std::string why;
    if (!parseJson(*text, out, why)) {
        error = path + ": not valid JSON: " + why;
        return false;
    }
    return true;
}

}  // namespace

bool Localization::load(const std::string& folder, std::string* error) {
    std::string why;
    // Lets each check below log, fill the optional error and return false in one statement. No
    // member is written until all checks have passed, so leaving here keeps the old locales.
    auto fail = [&](const std::string& message) {
        Log::error("Localization: " + message);
        if (error) *error = message;
        return false;
    };

    const std::string listPath = files::join(folder, "locales.json");
    json list;
    if (!readJson(listPath, list, why)) return fail(why);
    if (!list.is_object() || !list.contains("locales") || !list["locales"].is_array()) {
        return fail(listPath + ": expected an object with a \"locales\" array");
    }
    const json& entries = list["locales"];
    if (entries.empty()) return fail(listPath + ": the \"locales\" array is empty");
    // Tested before the first table is opened, so a list of 65 entries is refused without reading
    // any of their files.
    if (entries.size() > static_cast<std::size_t>(kMaxLocales)) {
        return fail(listPath + ": more than " + std::to_string(kMaxLocales) + " locales");
    }

    std::vector<Locale> locales;
    std::vector<Table> tables;
    std::vector<Table> phrases;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const json& e = entries[i];
        const std::string where = listPath + ": locale " + std::to_string(i);
        if (!e.is_object() || !e.contains("code") || !e["code"].is_string() ||
            !e.contains("name") || !e["name"].is_string()) {
            return fail(where + " needs a \"code\" and a \"name\", both strings");
        }
        Locale locale{e["code"].get<std::string>(), e["name"].get<std::string>()};
        if (!isPlainCode(locale.code)) {
            return fail(where + ": code \"" + locale.code +
                        "\" must be 1 to 16 letters, digits, '-' or '_'");
        }
        // Codes must be unique because they name the files and because the selection is restored
        // by code further down. The comparison is case-sensitive.
        for (const Locale& seen : locales) {
            if (seen.code == locale.code)
                return fail(where + ": code \"" + locale.code + "\" repeats");
        }

        const std::string tablePath = files::join(folder, locale.code + ".json");
        json table;
        if (!readJson(tablePath, table, why)) return fail(why);
        if (!table.is_object()) return fail(tablePath + ": expected an object of key -> text");
        Table texts;
        for (auto it = table.begin(); it != table.end(); ++it) {
            if (!it.value().is_string()) {
                return fail(tablePath + ": the text of \"" + it.key() + "\" is not a string");
            }
            texts.emplace(it.key(), it.value().get<std::string>());
        }
        // Pushed even when the locale has no phrases file, so that phrases keeps the same
        // positions as locales and tables.
        Table wordings;
        const std::string phrasesPath = files::join(folder, locale.code + ".phrases.json");
        // Just a missing file is optional. One that exists but cannot be read or parsed fails the
        // whole load.
        if (files::kindOf(phrasesPath) != files::Kind::Missing) {
            json list;
            if (!readJson(phrasesPath, list, why)) return fail(why);
            if (!list.is_object())
                return fail(phrasesPath + ": expected an object of English text -> text");
            for (auto it = list.begin(); it != list.end(); ++it) {
                if (!it.value().is_string())
                    return fail(phrasesPath + ": the wording of \"" + it.key() +
                                "\" is not a string");
                wordings.emplace(it.key(), it.value().get<std::string>());
            }
        }
        locales.push_back(std::move(locale));
        tables.push_back(std::move(texts));
        phrases.push_back(std::move(wordings));
    }

    // Copied as a string because selectedLocale returns a reference into locales_, which the next
    // line replaces.
    const std::string previous = selectedLocale().code;
    locales_ = std::move(locales);
    tables_ = std::move(tables);
    phrases_ = std::move(phrases);
    selected_ = 0;
    // Positions may shift between lists: with "de" selected at 2 and a new list of "en", "de", the
    // selection becomes 1. On a first load previous is empty, which no accepted code equals, so 0
    // stands.
    for (int i = 0; i < localeCount(); ++i) {
        if (locales_[i].code == previous) selected_ = i;
    }
    // The new tables may hold keys the old ones lacked, so earlier reports no longer apply.
    reportedMissing_.clear();
    // Runs even when the same index stays selected, since its texts may differ now.
    notifyChange();
    return true;
}

void Localization::selectLocale(int index) {
    // Corrected before the comparison, so asking for 99 while locale 0 is selected notifies
    // nobody. With nothing loaded, any index ends up as 0 and the call does nothing.
    if (index < 0 || index >= localeCount()) index = 0;
    if (index == selected_) return;
    selected_ = index;
    notifyChange();
}

const Locale& Localization::selectedLocale() const {
    // Static, so the reference returned for an empty list outlives the call.
    static const Locale kNone;
    return locales_.empty() ? kNone : locales_[selected_];
}

bool Localization::hasText(std::string_view key) const {
    return !tables_.empty() && tables_[selected_].find(key) != tables_[selected_].end();
}

const std::string* Localization::phrase(std::string_view english) const {
    // An empty text has no wording even if the file lists one. The pointer returned below leads
    // into phrases_ and holds until the next successful load replaces it.
    if (phrases_.empty() || english.empty()) return nullptr;
    const Table& table = phrases_[static_cast<std::size_t>(selected_)];
    auto it = table.find(english);
    return it == table.end() ? nullptr : &it->second;
}

std::vector<std::string> Localization::phraseSources(int index) const {
    std::vector<std::string> out;
    if (index < 0 || index >= static_cast<int>(phrases_.size())) return out;
    for (const auto& [english, wording] : phrases_[static_cast<std::size_t>(index)])
        out.push_back(english);
    return out;
}

std::string Localization::getText(std::string_view key) const {
    if (!tables_.empty()) {
        const Table& table = tables_[selected_];
        if (auto it = table.find(key); it != table.end()) return it->second;
    }
    const std::string code = selectedLocale().code;
    // Code and key joined by a byte neither contains, so each pair is reported once.
    std::string reportKey = code + '\n' + std::string(key);
    if (reportedMissing_.insert(std::move(reportKey)).second) {
        Log::warning("Localization: no text for \"" + std::string(key) + "\" in locale \"" + code +
                     "\"");
    }
    return std::string(key);
}

Localization::ListenerId Localization::addChangeListener(Listener listener) {
    // 0 tells the caller that nothing was registered; real ids count up from 1.
    if (!listener) return 0;
    const ListenerId id = nextListenerId_++;
    listeners_.push_back({id, std::move(listener)});
    return id;
}

void Localization::removeChangeListener(ListenerId id) {
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
        if (it->id != id) continue;
        if (notifying_) {
            it->fn = nullptr;  // compacted when the round ends, so the loop's positions hold
        } else {
            listeners_.erase(it);
        }
        return;
    }
}

void Localization::notifyChange() {
    // A change made by a listener does not recurse. It sets a flag for the outer call, so several
    // changes within one round lead to a single further round, and the loop ends after a round
    // without changes.
    if (notifying_) {
        changedWhileNotifying_ = true;
        return;
    }
    notifying_ = true;
    do {
        changedWhileNotifying_ = false;
        // Fixed at the start of the round: if one of three listeners adds a fourth, this round
        // still stops after the third.
        const std::size_t count = listeners_.size();
        for (std::size_t i = 0; i < count; ++i) {
            // Copied out: the listener may add others, which can move the vector's storage.
            Listener fn = listeners_[i].fn;
            if (fn) fn();
        }
    } while (changedWhileNotifying_);
    notifying_ = false;
    // Entries removed during the rounds were just emptied; no loop holds positions now, so they
    // can be erased.
    std::erase_if(listeners_, [](const Entry& e) { return !e.fn; });
}

}  // namespace md
