// Every text the game shows, in every language, can be drawn: the labels written in the scenes
// and templates (as each locale words them), the localized keys, the level titles and every
// entry of the locale tables, each checked glyph by glyph against the fonts the painter would
// use, so no language shows a missing-glyph box. And every English text with words in it is
// worded by the other languages.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Files.h"
#include "engine/core/JsonParse.h"
#include "engine/core/SceneLoader.h"
#include "engine/localization/Localization.h"
#include "engine/render/Fonts.h"
#include "engine/render/GlyphCheck.h"

namespace md {
namespace {

struct Shown {
    std::string where;
    std::string font;
    std::string text;  // English as written, or empty with a key
    std::string key;
};

void collect(const nlohmann::json& j, const std::string& where, std::vector<Shown>& out) {
    if (j.is_object()) {
        if (j.contains("components") && j["components"].is_array()) {
            std::string font, text, key;
            bool label = false;
            for (const auto& c : j["components"]) {
                if (!c.is_object() || !c.contains("type")) continue;
                const std::string type = c.value("type", "");
                if (type == "Text") {
                    label = true;
                    font = c.value("font", "");
                    text = c.value("text", "");
                } else if (type == "LocalizedText") {
                    key = c.value("key", "");
                } else if (type == "LevelTitle") {
                    out.push_back({where, "Bold", c.value("title", ""), ""});
                }
            }
            if (label) out.push_back({where + " " + j.value("name", ""), font, text, key});
        }
        for (const auto& [k, v] : j.items()) collect(v, where, out);
    } else if (j.is_array()) {
        for (const auto& v : j) collect(v, where, out);
    }
}

std::vector<Shown> everyLabel() {
    std::vector<Shown> out;
    for (const char* folder : {"scenes", "templates"}) {
        const std::filesystem::path root = std::filesystem::path(Assets::root()) / folder;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            if (entry.path().extension() != ".json") continue;
            auto text = files::read(entry.path().string(), 64u << 20);
            nlohmann::json j;
            std::string why;
            JsonParseOptions options;
            options.comments = true;
            if (!text || !parseJson(*text, j, why, options)) {
                ADD_FAILURE() << entry.path() << ": " << why;
                continue;
            }
            collect(j, std::filesystem::relative(entry.path(), root).string(), out);
        }
    }
    return out;
}

std::string names(const std::vector<char32_t>& cps) {
    std::string s;
    for (char32_t c : cps) s += Fonts::codePointName(c) + " ";
    return s;
}

class GlyphsTest : public ::testing::Test {
  protected:
    void TearDown() override { Localization::shared().selectLocale(0); }
};

TEST_F(GlyphsTest, EveryShownTextHasAGlyphForEveryCharacterInEveryLanguage) {
    Localization& texts = Localization::shared();
    ASSERT_EQ(texts.localeCount(), 3);
    const std::vector<Shown> labels = everyLabel();
    ASSERT_GT(labels.size(), 100u) << "the walk found too few labels to mean anything";
    Fonts::GlyphChecker glyphs;
    for (int locale = 0; locale < texts.localeCount(); ++locale) {
        texts.selectLocale(locale);
        const std::string code = texts.selectedLocale().code;
        ASSERT_EQ(Fonts::locale(), code);
        int checked = 0;
        auto check = [&](const std::string& where, const std::string& font, const std::string& s) {
            ++checked;
            const auto missing = glyphs.missing(font, s);
            EXPECT_TRUE(missing.empty())
                << code << ": " << where << ": \"" << s << "\" lacks " << names(missing);
        };
        for (const Shown& l : labels) {
            std::string s = l.key.empty() ? l.text : texts.getText(l.key);
            if (const std::string* w = texts.phrase(s)) s = *w;
            check(l.where, l.font, s);
        }
        // Texts code shows by key or by their English wording, in any label's face.
        for (const std::string& english : texts.phraseSources(locale))
            for (const char* font : {"", "Bold"}) check("phrase", font, *texts.phrase(english));
        for (const Locale& other : texts.availableLocales()) check("locale name", "", other.name);
        EXPECT_GT(checked, 200) << code;
    }
}

// Texts that read the same in every language: the game's name, a language's own name, and the
// sample counters a label shows until the game writes its own.
bool sameEverywhere(const std::string& s) {
    static const std::set<std::string> kept = {"MARROWDEEP", "English", "OK", "X"};
    static const std::regex counter(R"(^(Lvl|EXP|x) ?[+0-9 /]*$)");
    return kept.count(s) || std::regex_match(s, counter) ||
           !std::regex_search(s, std::regex("[A-Za-z]{2,}"));
}

TEST_F(GlyphsTest, EveryEnglishTextIsWordedInTheOtherLanguages) {
    Localization& texts = Localization::shared();
    std::set<std::string> english;
    for (const Shown& l : everyLabel())
        if (l.key.empty() && !l.text.empty() && !sameEverywhere(l.text)) english.insert(l.text);
    ASSERT_FALSE(english.empty());
    for (int locale = 1; locale < texts.localeCount(); ++locale) {
        texts.selectLocale(locale);
        for (const std::string& s : english)
            EXPECT_TRUE(texts.phrase(s))
                << texts.selectedLocale().code << " has no wording for \"" << s << "\"";
    }
}

}  // namespace
}  // namespace md
