#include "progression/ShopClock.h"

#include <cstdio>
#include <cstring>

namespace md::shop {

namespace {

std::string twoDigitFields(int y, int mo, int d, int h, int mi, int s) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", y, mo, d, h, mi, s);
    return buf;
}

// The fields of a text in one of the forms, as "yyyy-MM-dd HH:mm:ss" for DateTime::parse, which
// checks the ranges and that the date exists.
std::optional<std::string> normalise(const std::string& text) {
    int y, mo, d, h, mi, s, used = 0;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2dZ%n", &y, &mo, &d, &h, &mi, &s, &used) ==
            6 &&
        used == static_cast<int>(text.size()))
        return twoDigitFields(y, mo, d, h, mi, s);
    used = 0;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%n", &y, &mo, &d, &h, &mi, &s, &used) ==
            6 &&
        used == static_cast<int>(text.size()))
        return twoDigitFields(y, mo, d, h, mi, s);
    used = 0;
    char half[3] = {};
    if (std::sscanf(text.c_str(), "%2d/%2d/%4d %2d:%2d:%2d %2[APM]%n", &mo, &d, &y, &h, &mi, &s,
                    half, &used) == 7 &&
        used == static_cast<int>(text.size())) {
        const bool pm = std::strcmp(half, "PM") == 0;
        if ((!pm && std::strcmp(half, "AM") != 0) || h < 1 || h > 12) return std::nullopt;
        h = h % 12 + (pm ? 12 : 0);
        return twoDigitFields(y, mo, d, h, mi, s);
    }
    used = 0;
    if (std::sscanf(text.c_str(), "%2d/%2d/%4d %2d:%2d:%2d%n", &mo, &d, &y, &h, &mi, &s, &used) ==
            6 &&
        used == static_cast<int>(text.size()))
        return twoDigitFields(y, mo, d, h, mi, s);
    return std::nullopt;
}

}  // namespace

std::string timeText(DateTime t) {
    std::string s = t.toText();  // "yyyy-MM-dd HH:mm:ss"
    s[10] = 'T';
    return s + "Z";
}

std::optional<DateTime> readTime(const std::string& text, DateTime now) {
    std::optional<std::string> fields = normalise(text);
    if (!fields) return std::nullopt;
    std::optional<DateTime> at = DateTime::parse(*fields);
    if (!at) return std::nullopt;
    if (now < *at) return now;
    return at;
}

std::optional<DateTime> settleTime(std::string& text, DateTime now) {
    std::optional<DateTime> at = readTime(text, now);
    if (at && *at == now && text != timeText(now)) {
        // Only a time in the future reads as exactly now with another text; rewriting the same
        // instant in the fixed form changes nothing else.
        text = timeText(now);
    }
    return at;
}

}  // namespace md::shop
