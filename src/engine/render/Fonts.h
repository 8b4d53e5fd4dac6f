#pragma once
// Font faces and the font set of each locale, read from assets/fonts.json. Labels name a role of
// the current locale's set ("Regular", "Bold"), a face by name, or nothing ("Regular"); the
// renderer opens the files. A face whose file is missing is reported once, naming the Debian
// package that carries it.
#include <string>
#include <string_view>
#include <vector>

namespace md::Fonts {

struct Face {
    std::string name;
    std::string file;
    int index = 0;  // face inside a collection (.ttc)
    std::string package;
};

// The face a label with this font name draws with in the current locale; null when no face can be
// found at all (logged once).
const Face* resolve(std::string_view fontName);
// The current locale's "Regular" face (the fallback for text a named face cannot show).
const Face* localeFace();
// Faces to try, in order, for text the label's face cannot show: the current locale's
// "Regular", then every other locale's (so "日本語" in a language menu shows in any locale).
const std::vector<const Face*>& fallbacks();

// "en", "ja", "ko"; an unknown code keeps the current locale (logged).
void setLocale(std::string_view code);
// By the localization's index (0 English, 1 Japanese, 2 Korean).
void setLocaleIndex(int index);
const std::string& locale();

// Checks that every face's file exists; false with one line per missing file.
bool checkFiles(std::string* report);

// Forgets the loaded table and goes back to English (tests).
void reset();

}  // namespace md::Fonts
