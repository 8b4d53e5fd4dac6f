/*
 * Turns save records into JSON text and back, and checks that nothing is lost on the way and that
 * damaged text is refused. The records come from the binary fixtures through nrbf::read, so the
 * values are those of real save files. playerDataToJson writes the members in schema order;
 * playerDataFromJson accepts only text with exactly those members and otherwise fills in an error
 * that names the place. The schema is pinned down first, since the other tests rely on its count,
 * its order and the index of timeRecord.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/platform/nrbf/Nrbf.h"
#include "progression/PlayerDataFormat.h"
#include "support/NrbfFixtures.h"

using namespace md;
using Json = nlohmann::ordered_json;

namespace {

// Gives each caller its own copy, which it may change freely. The failure is reported with
// EXPECT_TRUE because an ASSERT cannot be used in a function that returns a value.
nrbf::Record midgame() {
    auto r =
        nrbf::read(playerDataSchema(), test::readWholeFile(test::nrbfFixturePath("midgame.data")));
    EXPECT_TRUE(r);
    return *r;
}

// The last of the 28 members, counted from zero. The schema test checks name and type at this
// index, so a shifted member fails there first.
constexpr std::size_t kTimeRecord = 27;

}  // namespace

TEST(PlayerDataFormat, SchemaIsTheTwentyEightMembersOfTheSaveRecord) {
    const auto& s = playerDataSchema();
    EXPECT_EQ(s.className, "PlayerData");
    EXPECT_EQ(s.libraryName,
              "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
    ASSERT_EQ(s.members.size(), 28u);
    EXPECT_EQ(s.members[kTimeRecord].name, "timeRecord");
    EXPECT_EQ(s.members[kTimeRecord].type, nrbf::MemberType::Double);
}

// The order can be checked because ordered_json keeps keys as they stand in the text; the plain
// nlohmann type would sort them. The way back compares values alone, so which members shared one
// object is not part of what is checked here.
TEST(PlayerDataFormat, JsonHasEveryMemberInRecordOrderAndReadsBackToTheSameRecord) {
    const char* const fixtures[] = {"newplayer", "rich", "all-null", "shared-string", "midgame"};
    for (const char* name : fixtures) {
        auto record =
            nrbf::read(playerDataSchema(),
                       test::readWholeFile(test::nrbfFixturePath(std::string(name) + ".data")));
        ASSERT_TRUE(record) << name;
        std::string text = playerDataToJson(*record);
        Json json = Json::parse(text);
        std::size_t i = 0;
        for (const auto& [key, value] : json.items()) {
            EXPECT_EQ(key, playerDataSchema().members[i++].name) << name;
        }
        // The loop checks just the keys it meets, so the count is needed to notice members missing
        // at the end.
        EXPECT_EQ(i, 28u);
        std::string error;
        auto back = playerDataFromJson(text, &error);
        ASSERT_TRUE(back) << name << ": " << error;
        EXPECT_EQ(back->values, record->values) << name;
    }
    Json rich = Json::parse(playerDataToJson(
        *nrbf::read(playerDataSchema(), test::readWholeFile(test::nrbfFixturePath("rich.data")))));
    // An empty list and a missing list are different values: bunnyTrait is written as an object
    // with no items, foxTrait further down as null. Merging the two would change the record on the
    // way back.
    EXPECT_EQ(rich["bunnyTrait"],
              Json::parse(R"({"capacity": 0, "size": 0, "version": 0, "items": []})"));
    EXPECT_EQ(rich["moleTrait"]["items"].size(), 4u);
    // Letters with accents, a dash, Japanese characters and one character beyond U+FFFF, which
    // takes four bytes in UTF-8.
    EXPECT_EQ(rich["vendingTime2"],
              "Zo\u00eb \u2013 \u00dcn\u00efc\u00f8d\u00e9 \u2713 \u65e5\u672c\u8a9e \U0001F430");
    EXPECT_TRUE(rich["foxTrait"].is_null());
    // The smallest Int32, at the very edge of the range that the strict test below goes one past.
    EXPECT_EQ(rich["parts"], -2147483648LL);
}

TEST(PlayerDataFormat, DoublesSurviveJsonBitForBit) {
    // Chosen for the places where printing and parsing tend to lose bits: the negative zero, the
    // smallest subnormal, the smallest normal number, the largest finite one, and values too large
    // to have a fraction. The literal 9007199254740993.0 is not a double itself and is already
    // rounded to its neighbour ending in 992. JSON has no number for the infinities, so they need
    // a form of their own.
    const double values[] = {0.0,
                             -0.0,
                             0.1,
                             86400.25,
                             1.0 / 3,
                             5e-324,
                             -2.2250738585072014e-308,
                             1.7976931348623157e308,
                             1e21,
                             123456789012345680.0,
                             9007199254740993.0,
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity()};
    nrbf::Record r = midgame();
    for (double v : values) {
        r.values[kTimeRecord] = v;
        std::string text = playerDataToJson(r);
        auto back = playerDataFromJson(text);
        ASSERT_TRUE(back) << v;
        double got = std::get<double>(back->values[kTimeRecord]);
        // The bytes are compared because == calls 0.0 and -0.0 equal and would miss a lost sign.
        EXPECT_EQ(std::memcmp(&got, &v, sizeof v), 0) << v << " came back as " << got;
    }
    r.values[kTimeRecord] = std::numeric_limits<double>::quiet_NaN();
    auto back = playerDataFromJson(playerDataToJson(r));
    ASSERT_TRUE(back);
    // NaN is unequal even to itself, so the test asks just whether it is still one and leaves its
    // bits open.
    EXPECT_TRUE(std::isnan(std::get<double>(back->values[kTimeRecord])));
    // Shortest form: what a person would write.
    EXPECT_NE(playerDataToJson(midgame()).find("\"timeRecord\": 0\n"), std::string::npos);
    r.values[kTimeRecord] = 0.1;
    // The newline right after the digits rules out a longer form such as 0.10000000000000001, and
    // also a comma, since this is the last member.
    EXPECT_NE(playerDataToJson(r).find("\"timeRecord\": 0.1\n"), std::string::npos);
}

TEST(PlayerDataFormat, JsonIsCheckedStrictlyWithAMessageNamingTheMember) {
    // Each case changes a copy of this valid document in one place, so the reported error can come
    // only from that change. In it charExp has a capacity of 8, which is why a size of 9 is too
    // large and why erasing index 7 leaves 7 entries.
    const Json base = Json::parse(playerDataToJson(midgame()));
    struct Case {
        const char* name;
        std::function<void(Json&)> change;
        const char* expected;
    };
    // The message depends on how the number is written. The integer 2147483648 is an Int32 in form
    // and fails on its range, while 1e10 is a floating-point value and is refused as not being an
    // Int32 at all, although it is whole.
    const std::vector<Case> cases = {
        {"a member missing", [](Json& j) { j.erase("gems"); }, "missing member \"gems\""},
        {"an unknown member", [](Json& j) { j["gemz"] = 1; }, "unknown member \"gemz\""},
        {"a string for an Int32", [](Json& j) { j["keys"] = "0"; },
         "keys: expected an Int32, found a string"},
        {"a fraction for an Int32", [](Json& j) { j["keys"] = 1.5; },
         "keys: expected an Int32, found 1.5"},
        {"null for an Int32", [](Json& j) { j["keys"] = nullptr; },
         "keys: expected an Int32, found null"},
        {"an Int32 too large", [](Json& j) { j["gems"] = 2147483648LL; },
         "gems: 2147483648 is outside the Int32 range"},
        {"an Int32 too small", [](Json& j) { j["parts"] = -2147483649LL; },
         "parts: -2147483649 is outside the Int32 range"},
        {"a number for a string", [](Json& j) { j["vendingTime1"] = 5; },
         "vendingTime1: expected a string or null, found 5"},
        {"text for a double", [](Json& j) { j["timeRecord"] = "soon"; },
         "timeRecord: expected a number"},
        {"an array for a list",
         [](Json& j) {
             j["charExp"] = Json::array({1, 2});
         },
         "charExp: expected null or {"},
        {"a list without items", [](Json& j) { j["charExp"].erase("items"); },
         "charExp: missing \"items\""},
        {"a list with another key", [](Json& j) { j["charExp"]["count"] = 6; },
         "charExp: unknown key \"count\""},
        {"size above capacity", [](Json& j) { j["charExp"]["size"] = 9; },
         "charExp: size 9 is larger than capacity 8"},
        {"negative size", [](Json& j) { j["charExp"]["size"] = -1; },
         "charExp.size: -1 is negative"},
        {"negative capacity", [](Json& j) { j["bunnyTrait"]["capacity"] = -1; },
         "bunnyTrait.capacity: -1 is negative"},
        {"items shorter than capacity", [](Json& j) { j["charExp"]["items"].erase(7); },
         "charExp.items: 7 entries; capacity is 8"},
        {"an item out of range", [](Json& j) { j["gunCodes"]["items"][3] = 4294967296LL; },
         "gunCodes.items[3]: 4294967296 is outside the Int32 range"},
        {"a version out of range", [](Json& j) { j["Levels"]["version"] = 1e10; },
         "Levels.version: expected an Int32, found 10000000000.0"},
        {"not an object", [](Json& j) { j = Json::array(); }, "expected one JSON object"},
    };
    for (const Case& c : cases) {
        Json j = base;
        c.change(j);
        std::string error;
        EXPECT_FALSE(playerDataFromJson(j.dump(), &error)) << c.name;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.name << ": " << error;
    }

    // These are given as text because a parsed Json object cannot hold the same key twice or be
    // cut off in the middle. The duplicate has to be reported although nearly all members are
    // missing too, so it is found first. The cut-off text has 11 characters, and the error points
    // at column 12, where more was expected.
    const std::pair<std::string, const char*> texts[] = {
        {R"({"gems": 1, "gems": 2})", "key \"gems\" appears twice"},
        {R"({"charExp": {"size": 1, "size": 2}})", "key \"size\" appears twice"},
        {"{\"gems\": 1,", "not valid JSON: line 1, column 12"},
        {"{\"vendingTime1\": \"\xFF\"}", "not valid JSON"},
        {"", "not valid JSON"},
    };
    for (const auto& [text, expected] : texts) {
        std::string error;
        EXPECT_FALSE(playerDataFromJson(text, &error)) << text;
        EXPECT_NE(error.find(expected), std::string::npos) << text << ": " << error;
        // The parser's own message must not bring in a line break.
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}
