/*
 * Runs Settings against real files in a throwaway folder: the setters change values in memory,
 * save() writes them out, and a second Settings on the same path reads them back. The damaged-file
 * tests write raw text first, so the constructor is what meets the bad content. What gets logged
 * is checked as closely as what is returned: a LogRecorder counts the lines, and repeated reads
 * show that a problem is named once and not at every access.
 */
#include "engine/platform/Settings.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Files.h"
#include "engine/platform/PlatformTestSupport.h"

using namespace md;

namespace {

// A read that yields nothing becomes an empty string, so callers can compare text without
// unwrapping an optional.
std::string readText(const std::string& path) {
    return files::read(path, 1 << 20).value_or("");
}

}  // namespace

TEST(Settings, ValuesSurviveSaveAndReload) {
    test::TempDir tmp;
    const std::string path = tmp.file("settings.json");
    {
        // This instance ends with the block, so the one opened below has only the file to learn
        // its values from.
        Settings s(path);
        EXPECT_FALSE(s.hasKey("langCode"));
        EXPECT_EQ(s.getInt("langCode", 7), 7);
        s.setInt("langCode", 2);
        s.setFloat("volume", 0.7f);
        s.setString("services.auth", "refuse");
        s.setInt("adCount", -3);
        // Set and deleted again before the save, so the key must not reach the file.
        s.setInt("gone", 1);
        s.deleteKey("gone");
        EXPECT_TRUE(s.isDirty());
        ASSERT_TRUE(s.save());
        EXPECT_FALSE(s.isDirty());
    }
    Settings s(path);
    EXPECT_TRUE(s.hasKey("langCode"));
    EXPECT_EQ(s.getInt("langCode"), 2);
    // The comparison is exact. 0.7f has no exact binary form, so the text in the file must carry
    // enough digits to give back the very same float.
    EXPECT_EQ(s.getFloat("volume"), 0.7f);
    EXPECT_EQ(s.getString("services.auth"), "refuse");
    EXPECT_EQ(s.getInt("adCount"), -3);
    EXPECT_FALSE(s.hasKey("gone"));
    EXPECT_EQ(s.getString("missing", "fallback"), "fallback");
}

TEST(Settings, ADamagedFileIsReportedOnceKeptAsBadAndNotOverwritten) {
    using namespace std::string_literals;
    // The s suffix keeps embedded null bytes. As a plain C string the third entry would end at its
    // first character and repeat the empty case.
    const std::string damaged[] = {
        "{\"volume\": 0.5,"s,    // cut off mid-write
        "[1, 2, 3]"s,            // JSON, but not an object of settings
        "\x00\x01garbage\xff"s,  // not text at all
        ""s,                     // empty
    };
    for (const std::string& original : damaged) {
        test::TempDir tmp;
        const std::string path = tmp.file("settings.json");
        ASSERT_TRUE(files::writeAtomic(path, original));
        // Must exist before the Settings below, because the damage is found and logged while that
        // object is constructed.
        test::LogRecorder log;
        Settings s(path);
        EXPECT_EQ(log.errors(), 1) << original;
        EXPECT_EQ(s.getFloat("volume", 1.0f), 1.0f);
        s.setInt("langCode", 1);
        ASSERT_TRUE(s.save());
        // After the save both files exist: the untouched original under the .bad name and the new
        // settings under the normal one.
        EXPECT_EQ(readText(path + ".bad"), original);
        EXPECT_EQ(Settings(path).getInt("langCode"), 1);
        // Still one: neither the save nor opening the now valid file adds an error.
        EXPECT_EQ(log.errors(), 1);
    }
}

TEST(Settings, ADamagedFileThatCannotBeSetAsideIsNeverOverwritten) {
    test::TempDir tmp;
    const std::string path = tmp.file("settings.json");
    ASSERT_TRUE(files::writeAtomic(path, "{oops"));
    // A folder in the way of the .bad name makes the move fail.
    ASSERT_TRUE(files::createDirectories(path + ".bad/occupied"));
    test::LogRecorder log;
    Settings s(path);
    s.setInt("langCode", 3);
    // With no .bad copy made, the damaged file is the only one there is, so the save gives up
    // rather than replace it.
    EXPECT_FALSE(s.save());
    EXPECT_EQ(readText(path), "{oops");
    EXPECT_GE(log.errors(), 2);  // the damage, and the refused save
}

TEST(Settings, WrongTypesGiveTheDefaultAndAreReportedOncePerKey) {
    test::TempDir tmp;
    const std::string path = tmp.file("settings.json");
    ASSERT_TRUE(files::writeAtomic(path, R"({
        "langCode": "two", "adCount": 2.5, "adCountGun": 99999999999, "volume": "loud",
        "name": 5, "whole": 1, "flag": true, "nothing": null })"));
    test::LogRecorder log;
    Settings s(path);
    // The second round repeats every read. One report per read would give 14 errors, one per key
    // gives the 7 expected below.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(s.getInt("langCode", 4), 4);
        // No value is bent to fit: 2.5 is not rounded, and 99999999999 is whole but too large for
        // a 32-bit int, so both give the default.
        EXPECT_EQ(s.getInt("adCount", 4), 4);
        EXPECT_EQ(s.getInt("adCountGun", 4), 4);
        EXPECT_EQ(s.getFloat("volume", 0.25f), 0.25f);
        EXPECT_EQ(s.getString("name", "x"), "x");
        EXPECT_EQ(s.getInt("flag", 4), 4);
        EXPECT_EQ(s.getString("nothing", "x"), "x");
        // A whole number is a fine float (a hand-edited "volume": 1).
        EXPECT_EQ(s.getFloat("whole", 0.25f), 1.0f);
    }
    EXPECT_EQ(log.errors(), 7);
    EXPECT_TRUE(log.contains("\"volume\""));

    // Setting a key replaces the bad value; reading it is quiet again.
    s.setFloat("volume", 0.5f);
    EXPECT_EQ(s.getFloat("volume"), 0.5f);
    EXPECT_EQ(log.errors(), 7);
}

TEST(Settings, AFloatThatJsonCannotHoldIsRefused) {
    test::TempDir tmp;
    Settings s(tmp.file("settings.json"));
    s.setFloat("volume", 0.5f);
    test::LogRecorder log;
    // JSON has no way to write NaN or infinity, so the setter turns them away instead of leaving
    // the problem to save().
    s.setFloat("volume", std::nanf(""));
    s.setFloat("volume", INFINITY);
    EXPECT_EQ(log.errors(), 2);
    EXPECT_EQ(s.getFloat("volume"), 0.5f);
    ASSERT_TRUE(s.save());
    EXPECT_EQ(Settings(tmp.file("settings.json")).getFloat("volume"), 0.5f);
}

// Values of the right type but outside what the game uses are named once in the log and kept.
TEST(Settings, ValuesOutOfTheirDomainAreReportedOnce) {
    const struct {
        const char* json;
        // Looked for as part of a logged line, so an entry may leave the value off, as the one for
        // 1e308 does.
        const char* expected;  // nullptr: nothing to say
    } cases[] = {
        {R"({"volume": -1})", "setting volume must be from 0 to 1, not -1"},
        {R"({"volume": 1000})", "setting volume must be from 0 to 1, not 1000"},
        {R"({"volume": 1e308})", "setting volume must be from 0 to 1"},
        {R"({"langCode": 99})", "setting langCode must be a whole number from 0 to 3, not 99"},
        {R"({"langCode": -1})", "setting langCode must be a whole number from 0 to 3, not -1"},
        {R"({"langCode": 1.5})", "setting langCode must be a whole number from 0 to 3, not 1.5"},
        {R"({"frameCap": 7})", "setting frameCap must be 30 or 60, not 7"},
        {R"({"volume": 0, "langCode": 2, "frameCap": 30})", nullptr},
        {R"({"volume": 1, "langCode": 0, "frameCap": 60})", nullptr},
        {R"({"langCode": 3})", nullptr},     // the third language: 0 is "none chosen"
        {R"({"volume": "loud"})", nullptr},  // a wrong type is the getter's to report
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        test::TempDir tmp;
        const std::string path = tmp.file("settings.json");
        ASSERT_TRUE(files::writeAtomic(path, c.json));
        Settings s(path);
        // Started after the Settings is built, so only lines from reportOutOfDomain are counted.
        test::LogRecorder log;
        // The argument is the upper end of the langCode range: with 3, the values 0 to 3 pass and
        // 99 is reported. The second call must add nothing.
        s.reportOutOfDomain(3);
        s.reportOutOfDomain(3);
        if (c.expected) {
            EXPECT_EQ(log.count(LogLevel::Warning), 1);
            EXPECT_TRUE(log.contains(c.expected))
                << (log.lines().empty() ? "" : log.lines()[0].second);
        } else {
            EXPECT_EQ(log.count(LogLevel::Warning), 0);
        }
        EXPECT_EQ(readText(path), c.json);  // nothing is rewritten
    }
    // Without locale tables there is nothing to hold langCode against.
    test::TempDir tmp;
    ASSERT_TRUE(files::writeAtomic(tmp.file("settings.json"), R"({"langCode": 99})"));
    test::LogRecorder log;
    // Zero switches the langCode check off, so even 99 passes in silence.
    Settings(tmp.file("settings.json")).reportOutOfDomain(0);
    EXPECT_EQ(log.count(LogLevel::Warning), 0);
}
