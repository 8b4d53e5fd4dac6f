/*
 * Checks that a millisecond count since 1970 survives the trip through text and back, that bad
 * text parses to nothing, and that spans and second counts split into clock parts.
 */
#include <gtest/gtest.h>

#include "engine/core/DateTime.h"

using namespace md;

TEST(DateTime, TextRoundTripsToTheSecondAndRejectsImpossibleDates) {
    // Only whole seconds can come back equal, since the text carries no milliseconds; the last
    // value lies before 1970.
    for (std::int64_t ms : {0LL, 1798043405000LL, 951782400000LL /* 2000-02-29 */, -86400000LL}) {
        DateTime t{ms};
        auto back = DateTime::parse(t.toText());
        ASSERT_TRUE(back) << t.toText();
        EXPECT_EQ(back->unixMilliseconds, ms);
    }
    EXPECT_EQ(DateTime{951782400000LL}.toText(), "2000-02-29 00:00:00");
    // Milliseconds are dropped by the text, not rounded up.
    EXPECT_EQ(DateTime{1999}.toText(), "1970-01-01 00:00:01");
    for (const char* bad : {"", "2026-02-30 00:00:00", "2026-13-01 00:00:00", "yesterday",
                            "2026-12-23 10:00:00 extra", "2026-12-23"})
        EXPECT_FALSE(DateTime::parse(bad)) << bad;
}

TEST(DateTime, SpansAndClockParts) {
    // 605000 ms is 10 whole minutes with 5 seconds left over.
    TimeSpan s = DateTime{10 * 60000 + 5000} - DateTime{0};
    EXPECT_EQ(s.minutes(), 10);
    EXPECT_EQ(s.seconds(), 5);
    EXPECT_DOUBLE_EQ(s.totalMinutes(), 10 + 5 / 60.0);
    // 3725.9 is 3600 + 2 * 60 + 5.9, and the fraction is dropped.
    ClockParts p = clockPartsFromSeconds(3725.9);
    EXPECT_EQ(p.hours, 1);
    EXPECT_EQ(p.minutes, 2);
    EXPECT_EQ(p.seconds, 5);
    EXPECT_EQ(twoDigits(5) + ":" + twoDigits(0), "05:00");
    EXPECT_EQ(twoDigits(123), "123");
}
