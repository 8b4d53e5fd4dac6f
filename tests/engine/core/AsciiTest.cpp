#include "engine/core/Ascii.h"

#include <gtest/gtest.h>

using namespace md;

TEST(Ascii, PlainTextRoundTripsAndAnythingElseBecomesOneQuestionMark) {
    EXPECT_EQ(ascii::decode(ascii::encode("12|3|1|0|")), "12|3|1|0|");
    EXPECT_EQ(ascii::encode("a\x7f"), (std::vector<std::uint8_t>{'a', 0x7f}));
    // "é" and "日" are one character each, two and three bytes in UTF-8.
    EXPECT_EQ(ascii::decode(ascii::encode("caf\xc3\xa9 \xe6\x97\xa5!")), "caf? ?!");
    EXPECT_EQ(ascii::decode({'o', 'k', 0x80, 0xff}), "ok??");
    EXPECT_TRUE(ascii::encode("").empty());
}
