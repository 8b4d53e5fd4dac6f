// The stored text of the camp's timers: one fixed UTC form written, the older forms still read,
// damaged text naming no time, and a time after now taken as now.
#include <gtest/gtest.h>

#include "progression/ShopClock.h"

namespace md {
namespace {

DateTime at(const char* text) {
    return *DateTime::parse(text);
}

TEST(ShopClock, WritesOneUtcFormAndReadsItBack) {
    const DateTime t = at("2026-12-23 16:40:05");
    EXPECT_EQ(shop::timeText(t), "2026-12-23T16:40:05Z");
    EXPECT_EQ(shop::readTime(shop::timeText(t), at("2027-01-01 00:00:00")), t);
}

TEST(ShopClock, ReadsTheFormsOlderProfilesHoldAsUtc) {
    const DateTime now = at("2027-01-01 00:00:00");
    const DateTime expected = at("2026-12-03 16:40:05");
    for (const char* text : {"2026-12-03T16:40:05Z", "2026-12-03 16:40:05", "12/3/2026 4:40:05 PM",
                             "12/03/2026 04:40:05 PM", "12/3/2026 16:40:05"}) {
        SCOPED_TRACE(text);
        std::optional<DateTime> read = shop::readTime(text, now);
        ASSERT_TRUE(read);
        EXPECT_EQ(*read, expected);
    }
    EXPECT_EQ(shop::readTime("12/3/2026 12:00:00 AM", now), at("2026-12-03 00:00:00"));
    EXPECT_EQ(shop::readTime("12/3/2026 12:00:00 PM", now), at("2026-12-03 12:00:00"));
}

TEST(ShopClock, TextThatNamesNoTimeReadsAsNone) {
    const DateTime now = at("2027-01-01 00:00:00");
    for (const char* text :
         {"", "garbage", "2026-13-03T16:40:05Z", "2026-02-30T10:00:00Z", "2026-12-03T16:40:05",
          "2026-12-03T16:40:05Z trailing", "03.12.2026 16:40:05", "12/3/2026 13:40:05 PM",
          "2026-12-03T25:00:00Z"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(shop::readTime(text, now));
    }
}

TEST(ShopClock, ATimeAfterNowCountsAsNow) {
    const DateTime now = at("2026-12-03 10:00:00");
    EXPECT_EQ(shop::readTime("2030-01-01T00:00:00Z", now), now);
    EXPECT_EQ(shop::readTime("2026-12-03T09:59:59Z", now), at("2026-12-03 09:59:59"));
}

}  // namespace
}  // namespace md

namespace md {
namespace {

TEST(ShopClock, ATimerSetInTheFutureStartsFromNowAndStaysThere) {
    std::string text = "2030-01-01T00:00:00Z";
    const DateTime now = *DateTime::parse("2026-12-03 10:00:00");
    EXPECT_EQ(shop::settleTime(text, now), now);
    EXPECT_EQ(text, "2026-12-03T10:00:00Z");
    // Later frames count from there: the timer runs out instead of following the clock.
    EXPECT_EQ(shop::settleTime(text, now.addSeconds(30)), now);
}

}  // namespace
}  // namespace md
