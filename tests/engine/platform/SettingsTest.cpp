#include "engine/platform/Settings.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Files.h"
#include "engine/platform/PlatformTestSupport.h"

using namespace md;

namespace {

std::string readText(const std::string& path) {
    return files::read(path, 1 << 20).value_or("");
}

}  // namespace

TEST(Settings, ValuesSurviveSaveAndReload) {
    test::TempDir tmp;
    const std::string path = tmp.file("settings.json");
    {
        Settings s(path);
        EXPECT_FALSE(s.hasKey("langCode"));
        EXPECT_EQ(s.getInt("langCode", 7), 7);
        s.setInt("langCode", 2);
        s.setFloat("volume", 0.7f);
        s.setString("services.auth", "refuse");
        s.setInt("adCount", -3);
        s.setInt("gone", 1);
        s.deleteKey("gone");
        EXPECT_TRUE(s.isDirty());
        ASSERT_TRUE(s.save());
        EXPECT_FALSE(s.isDirty());
    }
    Settings s(path);
    EXPECT_TRUE(s.hasKey("langCode"));
    EXPECT_EQ(s.getInt("langCode"), 2);
    EXPECT_EQ(s.getFloat("volume"), 0.7f);
    EXPECT_EQ(s.getString("services.auth"), "refuse");
    EXPECT_EQ(s.getInt("adCount"), -3);
    EXPECT_FALSE(s.hasKey("gone"));
    EXPECT_EQ(s.getString("missing", "fallback"), "fallback");
}

TEST(Settings, ADamagedFileIsReportedOnceKeptAsBadAndNotOverwritten) {
    using namespace std::string_literals;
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
        test::LogRecorder log;
        Settings s(path);
        EXPECT_EQ(log.errors(), 1) << original;
        EXPECT_EQ(s.getFloat("volume", 1.0f), 1.0f);
        s.setInt("langCode", 1);
        ASSERT_TRUE(s.save());
        EXPECT_EQ(readText(path + ".bad"), original);
        EXPECT_EQ(Settings(path).getInt("langCode"), 1);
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
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(s.getInt("langCode", 4), 4);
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
    s.setFloat("volume", std::nanf(""));
    s.setFloat("volume", INFINITY);
    EXPECT_EQ(log.errors(), 2);
    EXPECT_EQ(s.getFloat("volume"), 0.5f);
    ASSERT_TRUE(s.save());
    EXPECT_EQ(Settings(tmp.file("settings.json")).getFloat("volume"), 0.5f);
}
