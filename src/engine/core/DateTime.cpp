/*
 * Converts between Unix milliseconds and calendar text, and splits spans of seconds for clock
 * labels. The UTC direction uses its own day arithmetic: toText goes through civilFromDays, and
 * parse goes through daysFromCivil and back again to check the date. The system's time zone is
 * consulted only for toLocalText. A pinned time, when set, replaces the system clock in utcNow.
 */
#include "engine/core/DateTime.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace md {
namespace {

// Holds the pinned time shared by utcNow and setNowForTests; empty means the system clock is used.
std::optional<DateTime>& fixedNow() {
    static std::optional<DateTime> f;
    return f;
}

// Days from 1970-01-01 for a civil date (proleptic Gregorian), after H. Hinnant's algorithm.
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so the leap day falls at the end and January and February
    // belong to the year before. For 1970-01-01 this gives year 1969, era 4, yoe 369, doy 306 and
    // doe 135080; 4 * 146097 + 135080 - 719468 is 0.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// The inverse of daysFromCivil. Day 0 becomes 719468, which gives era 4, doe 135080, yoe 369, doy
// 306 and mp 10, and so 1970-01-01.
void civilFromDays(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp + (mp < 10 ? 3 : -9);
    y += m <= 2;
}

// Rounds down where plain division rounds toward zero: -1 over 1000 gives -1, not 0. Instants
// before 1970 need this to land in the right second and day.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

}  // namespace

DateTime DateTime::utcNow() {
    if (fixedNow()) return *fixedNow();
    using namespace std::chrono;
    return {duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count()};
}

void DateTime::setNowForTests(std::optional<DateTime> fixed) {
    fixedNow() = fixed;
}

std::string DateTime::toText() const {
    // Milliseconds are dropped downwards. For -1 ms, secs is -1, days is -1 and rem is 86399,
    // which prints as 1969-12-31 23:59:59.
    std::int64_t secs = floorDiv(unixMilliseconds, 1000);
    std::int64_t days = floorDiv(secs, 86400);
    std::int64_t rem = secs - days * 86400;
    std::int64_t y;
    unsigned m, d;
    civilFromDays(days, y, m, d);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04lld-%02u-%02u %02d:%02d:%02d", static_cast<long long>(y), m,
                  d, static_cast<int>(rem / 3600), static_cast<int>(rem / 60 % 60),
                  static_cast<int>(rem % 60));
    return buf;
}

std::string DateTime::dateText() const {
    return toText().substr(0, 10);
}

std::optional<DateTime> DateTime::parse(const std::string& text) {
    int y, mo, d, h, mi, s;
    char tail;
    // The final %c matches only if something follows the seconds, making the count 7. Exactly 6
    // therefore means a complete text with no tail.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &tail) !=
        6)
        return std::nullopt;
    // A second of 60 is accepted and rolls over: 23:59:60 gives the same instant as 00:00:00 on
    // the next day.
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 ||
        s > 60)
        return std::nullopt;
    std::int64_t days = daysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d));
    // Reject dates that do not exist (2026-02-30) by checking they come back unchanged.
    std::int64_t cy;
    unsigned cm, cd;
    civilFromDays(days, cy, cm, cd);
    if (cy != y || static_cast<int>(cm) != mo || static_cast<int>(cd) != d) return std::nullopt;
    return DateTime{(days * 86400 + h * 3600 + mi * 60 + s) * 1000};
}

std::string DateTime::toLocalText() const {
    std::time_t t = static_cast<std::time_t>(floorDiv(unixMilliseconds, 1000));
    std::tm local{};
    localtime_r(&t, &local);
    char buf[40];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &local);
    return buf;
}

ClockParts clockPartsFromSeconds(double totalSeconds) {
    // Tested before the cast, because converting NaN or infinity to an integer is undefined. Hours
    // are not wrapped at 24: 90000 seconds gives 25:00:00.
    if (!std::isfinite(totalSeconds) || totalSeconds < 0) totalSeconds = 0;
    auto whole = static_cast<long long>(totalSeconds);
    return {static_cast<int>(whole / 3600), static_cast<int>(whole / 60 % 60),
            static_cast<int>(whole % 60)};
}

std::string twoDigits(int value) {
    char buf[16];
    // The sign is written apart from the digits, so -5 gives "-05"; "%02d" alone would give "-5".
    std::snprintf(buf, sizeof buf, value < 0 ? "-%02d" : "%02d", value < 0 ? -value : value);
    return buf;
}

}  // namespace md
