/*
 * Pins what parseJson reports and what it accepts. Failing texts run through one table that checks
 * the message, its shape and the state of the output; a second test covers the limits that still
 * parse and the options for comments, duplicate keys and depth. Both build deep input with the
 * same helper.
 */
#include "engine/core/JsonParse.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using namespace md;

namespace {

// With the default brackets, nested(2) gives "[[]]". With "{\"k\":" the innermost object has no
// value, so that text is malformed as well as deep.
std::string nested(int levels, const std::string& open = "[", const std::string& close = "]") {
    std::string s;
    for (int i = 0; i < levels; ++i) s += open;
    for (int i = 0; i < levels; ++i) s += close;
    return s;
}

}  // namespace

// Every way a text can fail comes back as one line with the place, never as an exception.
TEST(JsonParse, FailuresNameTheLineColumnAndMember) {
    // Columns count from 1 and a number is placed at its last character: in the first case 1e400
    // fills columns 12 to 16.
    const struct {
        std::string text;
        const char* expected;
    } cases[] = {
        {"{\"volume\": 1e400}", "line 1, column 16: number overflow parsing '1e400' (at volume)"},
        {"{\"a\": {\"b\": [1,\n -1e400]}}",
         "line 2, column 7: number overflow parsing '-1e400' (at a.b[1])"},
        {"{\"a\": 1,\n \"b\": }", "line 2, column 7: syntax error"},
        {"{\"a\": 1} x", "line 1, column 10: syntax error"},
        {"", "line 1, column 1: syntax error"},
        {nested(1001), "nested deeper than 1000 levels"},
        {nested(100000, "{\"k\":", "}"), "nested deeper than 1000 levels (at k.k ... k.k.k.k.k.k)"},
        {"{\"x\": // note\n 1}", "syntax error"},  // comments only when asked for
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        // Starts as a non-null value so that the null check below proves a failed parse resets the
        // output.
        nlohmann::json out = 5;
        std::string error;
        EXPECT_FALSE(parseJson(c.text, out, error));
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        EXPECT_LT(error.size(), 400u) << error;  // a deep path is shortened
        EXPECT_TRUE(out.is_null());
    }
}

TEST(JsonParse, OptionsAndWhatStillParses) {
    nlohmann::json out;
    std::string error;
    // Exactly at the default limit; the table above fails with one level more.
    EXPECT_TRUE(parseJson(nested(1000), out, error)) << error;
    EXPECT_TRUE(
        parseJson("{\"v\": 1e308, \"w\": -0.0, \"big\": 18446744073709551615}", out, error));
    // The largest unsigned 64-bit value must stay an integer, as a double could not hold it
    // exactly.
    EXPECT_EQ(out["big"].get<unsigned long long>(), 18446744073709551615ull);

    JsonParseOptions comments;
    comments.comments = true;
    EXPECT_TRUE(parseJson("{\"x\": /* one */ 1 // two\n}", out, error, comments)) << error;
    EXPECT_EQ(out["x"], 1);

    JsonParseOptions strict;
    strict.rejectDuplicateKeys = true;
    // The same key in two sibling objects is no duplicate; only a repeat within one object is.
    EXPECT_TRUE(parseJson("{\"a\": {\"k\": 1}, \"b\": {\"k\": 2}}", out, error, strict));
    nlohmann::ordered_json ordered;
    EXPECT_FALSE(parseJson("{\"a\": 1, \"b\": {\"a\": 1, \"a\": 2}}", ordered, error, strict));
    EXPECT_NE(error.find("key \"a\" appears twice in one object (at b.a)"), std::string::npos)
        << error;

    JsonParseOptions shallow;
    shallow.maxDepth = 2;
    EXPECT_TRUE(parseJson("[[1]]", out, error, shallow));
    // The third bracket, at column 3, is the one that passes the limit of 2.
    EXPECT_FALSE(parseJson("[[[1]]]", out, error, shallow));
    EXPECT_NE(error.find("line 1, column 3: nested deeper than 2 levels"), std::string::npos)
        << error;
}
