/*
 * These tests drive separate Localization objects, loaded either with the shipped locale tables or
 * with small folders written to the temp directory, and check what a caller sees: the selected
 * locale, the text for a key, the listener calls and the logged lines. Selecting a locale or
 * loading tables is what sets off the listeners, so most tests load first and attach counters or
 * log captures afterwards, to count only what follows. The log listener is shared by the whole
 * process, so a capture puts the earlier one back when it goes out of scope.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/localization/Localization.h"

using namespace md;

namespace {

const std::string kShipped = std::string(MD_SOURCE_DIR) + "/assets/locales";

// Collects log lines of one level while it lives.
struct LogCapture {
    // The listener holds this object's address, so a capture must stay where it was built.
    // Captures that overlap must end in reverse order, because each restores the listener it
    // found.
    explicit LogCapture(LogLevel level) {
        previous = Log::setListener([this, level](LogLevel l, std::string_view line) {
            // The line arrives as a view that does not own its characters, so a copy is stored.
            if (l == level) lines.emplace_back(line);
        });
    }
    ~LogCapture() { Log::setListener(previous); }
    std::vector<std::string> lines;
    Log::Listener previous;
};

// A throwaway locale folder written from (file name, contents) pairs.
struct TempFolder {
    explicit TempFolder(const std::string& name) {
        // The process id keeps test programs running side by side out of each other's folders, and
        // the name separates folders within one run.
        path = (std::filesystem::temp_directory_path() /
                ("md-locales-" + std::to_string(::getpid()) + "-" + name))
                   .string();
        // A folder left under the same name would let old files stand in for ones a test means to
        // be absent.
        std::filesystem::remove_all(path);
        files::createDirectories(path);
    }
    ~TempFolder() { std::filesystem::remove_all(path); }
    void write(const std::string& file, const std::string& text) const {
        // A fatal assertion needs a function returning void and leaves only that function, so the
        // calling test carries on after a failed write.
        ASSERT_TRUE(files::writeAtomic(files::join(path, file), text));
    }
    std::string path;
};

}  // namespace

TEST(Localization, ShippedTablesListEnglishJapaneseKoreanWithTheSameKeys) {
    Localization loc;
    std::string error;
    ASSERT_TRUE(loc.load(kShipped, &error)) << error;
    // Fatal, because the loop below indexes locales 0 to 2.
    ASSERT_EQ(loc.localeCount(), 3);
    const std::pair<const char*, const char*> expected[] = {
        {"en", "English"}, {"ja", "日本語"}, {"ko", "한국어"}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(loc.availableLocales()[i].code, expected[i].first);
        EXPECT_EQ(loc.availableLocales()[i].name, expected[i].second);
    }

    // Every English key has a text in the other locales, and the menu really is translated.
    auto english = nlohmann::json::parse(*files::read(kShipped + "/en.json", 1 << 20));
    // With an empty table the key loop below would pass without checking anything.
    ASSERT_GT(english.size(), 10u);
    std::set<std::string> starts;
    for (int i = 0; i < loc.localeCount(); ++i) {
        loc.selectLocale(i);
        for (auto it = english.begin(); it != english.end(); ++it) {
            EXPECT_TRUE(loc.hasText(it.key())) << it.key() << " in " << loc.selectedLocale().code;
        }
        // The set drops duplicates, so a locale that still showed the English text would leave two
        // entries instead of three.
        starts.insert(loc.getText("menu.start"));
    }
    EXPECT_EQ(starts.size(), 3u);
}

TEST(Localization, AnIndexOutsideTheTableSelectsLocaleZero) {
    Localization loc;
    // Before anything is loaded every call is safe and there is no locale.
    loc.selectLocale(2);
    EXPECT_EQ(loc.selectedIndex(), 0);
    EXPECT_EQ(loc.selectedLocale().code, "");

    ASSERT_TRUE(loc.load(kShipped));
    // One object runs through all the rows, so their order matters. 3 is the first index past the
    // end and follows 1, while -1 and INT_MIN follow 2, so falling back to 0 is a visible change
    // there; 99 and INT_MAX start from 0 already.
    struct Case {
        int index;
        int selected;
        const char* code;
    } cases[] = {{1, 1, "ja"},  {3, 0, "en"}, {2, 2, "ko"},       {-1, 0, "en"},
                 {99, 0, "en"}, {2, 2, "ko"}, {INT_MIN, 0, "en"}, {INT_MAX, 0, "en"}};
    for (const Case& c : cases) {
        loc.selectLocale(c.index);
        EXPECT_EQ(loc.selectedIndex(), c.selected) << c.index;
        EXPECT_EQ(loc.selectedLocale().code, c.code) << c.index;
    }
}

TEST(Localization, AMissingKeyReadsAsItselfAndIsLoggedOncePerLocale) {
    Localization loc;
    ASSERT_TRUE(loc.load(kShipped));
    LogCapture warnings(LogLevel::Warning);

    EXPECT_EQ(loc.getText("menu.start"), "Start");
    EXPECT_EQ(loc.getText("no.such.key"), "no.such.key");
    EXPECT_EQ(loc.getText("no.such.key"), "no.such.key");
    ASSERT_EQ(warnings.lines.size(), 1u);
    EXPECT_NE(warnings.lines[0].find("no.such.key"), std::string::npos);

    loc.selectLocale(1);
    EXPECT_EQ(loc.getText("menu.start"), "スタート");
    EXPECT_EQ(loc.getText("no.such.key"), "no.such.key");
    EXPECT_EQ(loc.getText("other.missing"), "other.missing");
    EXPECT_EQ(loc.getText("no.such.key"), "no.such.key");
    // One warning came from the first locale. The second adds one for each of its two missing
    // keys, and asking for no.such.key again adds none: 1 + 2 = 3.
    EXPECT_EQ(warnings.lines.size(), 3u);

    Localization empty;
    EXPECT_EQ(empty.getText("menu.start"), "menu.start");
}

TEST(Localization, ListenersRunOncePerChange) {
    Localization loc;
    int first = 0, second = 0;
    std::vector<std::string> seen;
    const auto a = loc.addChangeListener([&] {
        ++first;
        seen.push_back(loc.selectedLocale().code);
    });
    loc.addChangeListener([&] { ++second; });
    EXPECT_EQ(loc.addChangeListener(nullptr), 0u);

    ASSERT_TRUE(loc.load(kShipped));  // new tables are a change
    EXPECT_EQ(first, 1);
    loc.selectLocale(1);
    loc.selectLocale(1);   // same locale: no change
    loc.selectLocale(7);   // outside: locale 0, a change
    loc.selectLocale(-3);  // outside again: already 0
    EXPECT_EQ(first, 3);
    EXPECT_EQ(second, 3);
    // The code is read inside the listener, so this also shows that the new locale is already in
    // place when listeners run.
    EXPECT_EQ(seen, (std::vector<std::string>{"en", "ja", "en"}));

    // Removing an id twice, or one that was never given out, must leave the other listener alone:
    // second still goes from 3 to 4 below.
    loc.removeChangeListener(a);
    loc.removeChangeListener(a);
    loc.removeChangeListener(12345);
    loc.selectLocale(2);
    EXPECT_EQ(first, 3);
    EXPECT_EQ(second, 4);
}

TEST(Localization, ListenersMayChangeTheListAndTheLocaleWhileTheyRun) {
    Localization loc;
    ASSERT_TRUE(loc.load(kShipped));
    std::vector<std::string> calls;
    // Declared ahead of the listeners because the first one reads both ids by reference when it
    // runs, and victim gets its id only after that listener is registered.
    Localization::ListenerId self = 0, victim = 0;
    self = loc.addChangeListener([&] {
        calls.push_back("self");
        loc.removeChangeListener(self);
        loc.removeChangeListener(victim);
        loc.addChangeListener([&] { calls.push_back("late:" + loc.selectedLocale().code); });
    });
    victim = loc.addChangeListener([&] { calls.push_back("victim"); });
    // A label that insists on Korean whenever Japanese is chosen.
    loc.addChangeListener([&] {
        calls.push_back("redirect:" + loc.selectedLocale().code);
        // The nested selection ends by itself: in the second round the index is 2, so the
        // condition is false.
        if (loc.selectedIndex() == 1) loc.selectLocale(2);
    });

    loc.selectLocale(1);
    // Round one: self removes itself and the victim before it runs and adds a late listener,
    // which waits; the redirect changes the locale, so a second round follows with the late one.
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "redirect:ja", "redirect:ko", "late:ko"}));
    EXPECT_EQ(loc.selectedLocale().code, "ko");

    calls.clear();
    loc.selectLocale(0);
    EXPECT_EQ(calls, (std::vector<std::string>{"redirect:en", "late:en"}));
}

TEST(Localization, BadFoldersAreRefusedWithTheFileNamedAndNothingLost) {
    Localization loc;
    ASSERT_TRUE(loc.load(kShipped));
    // A locale other than 0 is chosen so that a refused load that reset the selection would show
    // up as en instead of ja.
    loc.selectLocale(1);
    int changes = 0;
    loc.addChangeListener([&] { ++changes; });

    const std::string en = R"({"menu.start": "Start"})";
    // A case writes just the files it lists: "no list" has a table but no locales.json, and
    // "missing table" has a list but no xx.json.
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> files;
        const char* mentions;  // the error names this file or value
    } cases[] = {
        {"no list", {{"en.json", en}}, "locales.json"},
        {"list not json", {{"locales.json", "{\"locales\": ["}}, "locales.json"},
        {"list not an object", {{"locales.json", "[]"}}, "locales.json"},
        {"no locales", {{"locales.json", R"({"locales": []})"}}, "locales.json"},
        {"no name",
         {{"locales.json", R"({"locales": [{"code": "en"}]})"}, {"en.json", en}},
         "locales.json"},
        {"code climbs out",
         {{"locales.json", R"({"locales": [{"code": "../en", "name": "x"}]})"}},
         "../en"},
        {"code with a slash",
         {{"locales.json", R"({"locales": [{"code": "a/b", "name": "x"}]})"}},
         "a/b"},
        {"repeated code",
         {{"locales.json",
           R"({"locales": [{"code": "en", "name": "A"}, {"code": "en", "name": "B"}]})"},
          {"en.json", en}},
         "repeats"},
        {"missing table",
         {{"locales.json", R"({"locales": [{"code": "xx", "name": "X"}]})"}},
         "xx.json"},
        {"text not a string",
         {{"locales.json", R"({"locales": [{"code": "en", "name": "English"}]})"},
          {"en.json", R"({"menu.start": 5})"}},
         "menu.start"},
        {"table not an object",
         {{"locales.json", R"({"locales": [{"code": "en", "name": "English"}]})"},
          {"en.json", R"(["Start"])"}},
         "en.json"},
    };
    LogCapture errors(LogLevel::Error);
    for (const Case& c : cases) {
        // The row's position names the folder, so the first case uses "0". The folder is deleted
        // at the end of each pass.
        TempFolder folder(std::to_string(&c - cases));
        for (const auto& [file, text] : c.files) folder.write(file, text);
        std::string error;
        EXPECT_FALSE(loc.load(folder.path, &error)) << c.name;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << c.name << ": " << error;
        // A refused load must leave the count, the selection and the texts of the shipped tables
        // as they were.
        EXPECT_EQ(loc.localeCount(), 3) << c.name;
        EXPECT_EQ(loc.selectedLocale().code, "ja") << c.name;
        EXPECT_EQ(loc.getText("menu.start"), "スタート") << c.name;
    }
    // Each refused load logs exactly one error, and none of them reaches the change listener.
    EXPECT_EQ(errors.lines.size(), std::size(cases));
    EXPECT_EQ(changes, 0);

    // A good folder replaces the tables; the selected code survives when it is still listed.
    TempFolder good("good");
    good.write(
        "locales.json",
        R"({"locales": [{"code": "en", "name": "English"}, {"code": "ja", "name": "日本語"}]})");
    good.write("en.json", en);
    good.write("ja.json", R"({"menu.start": "はじめる"})");
    ASSERT_TRUE(loc.load(good.path));
    EXPECT_EQ(loc.localeCount(), 2);
    EXPECT_EQ(loc.selectedLocale().code, "ja");
    // The shipped Japanese text differs from this one, so the match proves the table was replaced
    // although the selected code stayed the same.
    EXPECT_EQ(loc.getText("menu.start"), "はじめる");
    // New tables count as a change even when the selected code survives.
    EXPECT_EQ(changes, 1);
}
