#pragma once
// Locale tables kept as data: a folder holds locales.json, which lists the locales in order, and
// one <code>.json per locale mapping text keys to texts. One locale is selected at a time;
// localized labels read their text by key and register a change listener so they can re-text
// themselves when the selection changes.
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace md {

struct Locale {
    std::string code;  // file name stem of its table, "en"
    std::string name;  // shown to the player, in its own language: "English", "日本語"
};

class Localization {
  public:
    // The game's tables (assets/locales), read on first use. Selecting a locale here also picks
    // that locale's font set for every label.
    static Localization& shared();

    using Listener = std::function<void()>;
    using ListenerId = std::uint64_t;  // 0 is never handed out

    // Bounds on outside data, so a broken or hostile folder cannot make us read without end.
    static constexpr std::size_t kMaxFileBytes = 4u << 20;
    static constexpr int kMaxLocales = 64;

    // Reads <folder>/locales.json and every table it lists (and their phrases, when there are). On
    // any error (missing or unreadable file, bad JSON, a locale without code or name, a code that
    // is not a plain file name, a repeated code, a text that is not a string) nothing changes, the
    // reason naming the file (and the key) goes to the log and to *error, and false is returned. On
    // success the previously selected locale stays selected when its code is still listed (else
    // locale 0), and the change listeners run once.
    bool load(const std::string& folder, std::string* error = nullptr);

    // In the order of locales.json.
    const std::vector<Locale>& availableLocales() const { return locales_; }
    int localeCount() const { return static_cast<int>(locales_.size()); }

    // Selects a locale by its position in the list; a position outside it selects locale 0.
    // The listeners run once when the selection actually changes.
    void selectLocale(int index);
    int selectedIndex() const { return selected_; }
    // The selected locale; empty code and name while nothing is loaded.
    const Locale& selectedLocale() const;

    // The selected locale's text for key. A key the table lacks comes back as the key itself,
    // and is logged once per locale.
    std::string getText(std::string_view key) const;
    bool hasText(std::string_view key) const;

    // The selected locale's wording of an English text as the data writes it (a label's own
    // text, a level's title, a caption set by code), from the optional <code>.phrases.json
    // beside the table; null when the locale has none, which shows the text as written.
    const std::string* phrase(std::string_view english) const;
    // Every English text the phrases of locale `index` word (empty outside the list).
    std::vector<std::string> phraseSources(int index) const;

    // Listeners run in registration order after every change. One added while the listeners
    // run is first called at the next change; one removed while they run is not called again.
    // A change made from inside a listener runs the listeners again once the round is over.
    ListenerId addChangeListener(Listener listener);
    // Unknown or already removed ids are ignored.
    void removeChangeListener(ListenerId id);

  private:
    using Table = std::map<std::string, std::string, std::less<>>;

    void notifyChange();

    std::vector<Locale> locales_;
    std::vector<Table> tables_;
    std::vector<Table> phrases_;
    int selected_ = 0;
    mutable std::set<std::string, std::less<>> reportedMissing_;

    struct Entry {
        ListenerId id;
        Listener fn;
    };
    std::vector<Entry> listeners_;
    ListenerId nextListenerId_ = 1;
    bool notifying_ = false;
    bool changedWhileNotifying_ = false;
};

}  // namespace md
