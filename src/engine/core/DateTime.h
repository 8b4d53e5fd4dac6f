#pragma once
// Calendar time for the timers that must survive restarts (vending machines, shop items), kept in
// the profile as text, and time spans for the labels that count them down.
#include <cstdint>
#include <optional>
#include <string>

namespace md {

// A span of time in whole milliseconds (negative when the end lies before the start).
struct TimeSpan {
    std::int64_t milliseconds = 0;
    static TimeSpan fromSeconds(double s) { return {static_cast<std::int64_t>(s * 1000.0)}; }
    double totalSeconds() const { return milliseconds / 1000.0; }
    double totalMinutes() const { return milliseconds / 60000.0; }
    double totalHours() const { return milliseconds / 3600000.0; }
    // The components as a clock shows them: 0..23, 0..59, 0..59 (sign of the whole span).
    int days() const { return static_cast<int>(milliseconds / 86400000); }
    int hours() const { return static_cast<int>((milliseconds / 3600000) % 24); }
    int minutes() const { return static_cast<int>((milliseconds / 60000) % 60); }
    int seconds() const { return static_cast<int>((milliseconds / 1000) % 60); }
};

// A UTC instant with millisecond resolution.
struct DateTime {
    std::int64_t unixMilliseconds = 0;

    // Now, in UTC. Tests and scripted runs can pin the clock with setNowForTests.
    static DateTime utcNow();
    static void setNowForTests(std::optional<DateTime> fixed);

    // "2026-12-23 16:40:05" in UTC: the form the profile stores. Round-trips to the second.
    std::string toText() const;
    static std::optional<DateTime> parse(const std::string& text);
    // The local date and time as a person reads it ("2026-12-23 17:40:05").
    std::string toLocalText() const;
    // The UTC date alone, "2026-12-23".
    std::string dateText() const;

    DateTime addSeconds(double s) const {
        return {unixMilliseconds + static_cast<std::int64_t>(s * 1000.0)};
    }
    TimeSpan operator-(const DateTime& o) const { return {unixMilliseconds - o.unixMilliseconds}; }
    bool operator<(const DateTime& o) const { return unixMilliseconds < o.unixMilliseconds; }
    bool operator==(const DateTime& o) const { return unixMilliseconds == o.unixMilliseconds; }
};

// Whole seconds split as a clock: used by "{0:00}:{1:00}" and "{0:00}:{1:00}:{2:00}" labels.
struct ClockParts {
    int hours = 0, minutes = 0, seconds = 0;
};
ClockParts clockPartsFromSeconds(double totalSeconds);
// Two digits at least ("05", "12", "123").
std::string twoDigits(int value);

}  // namespace md
