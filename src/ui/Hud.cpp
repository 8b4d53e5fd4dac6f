#include "ui/Hud.h"

#include <charconv>
#include <cmath>

#include "engine/core/DateTime.h"
#include "ui/UIController.h"

namespace md {

Hud& Hud::get() {
    return of(UIController::instance);
}

Hud& Hud::of(const Ref<UIController>& hud) {
    static Hud idle;
    if (UIController* ui = hud.get()) return *ui;
    return idle;
}

namespace hud {

std::string counter(int count) {
    return "x" + std::to_string(count);
}

std::string expGain(int exp) {
    return "EXP +" + std::to_string(exp);
}

std::string charLevel(int level) {
    return "Lvl " + std::to_string(level);
}

std::string health(int current, int maximum) {
    return std::to_string(current) + " / " + std::to_string(maximum);
}

std::string clock(float seconds) {
    // A timer that ran out (or was never set) reads zero rather than a negative time.
    if (!(seconds > 0)) seconds = 0;
    const int minutes = static_cast<int>(std::floor(seconds / 60));
    const int rest = static_cast<int>(std::floor(std::fmod(seconds, 60.0f)));
    return twoDigits(minutes) + ":" + twoDigits(rest);
}

std::string clearTime(double seconds) {
    const TimeSpan span = TimeSpan::fromSeconds(seconds);
    return twoDigits(span.hours()) + ":" + twoDigits(span.minutes()) + ":" +
           twoDigits(span.seconds());
}

std::string cooldown(float seconds) {
    return std::to_string(math::roundHalfEven(seconds));
}

std::string number(float value) {
    // The shortest text that reads back as the same float, written out in plain digits in the
    // range a stat can have ("5.5", "10", "0.05"); only far beyond it with an exponent.
    char buffer[64];
    const float size = std::fabs(value);
    const bool plain = size == 0 || (size >= 1e-5f && size < 1e15f);
    const auto format = plain ? std::chars_format::fixed : std::chars_format::general;
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, format);
    if (error != std::errc()) return std::to_string(value);
    return std::string(buffer, end);
}

}  // namespace hud

}  // namespace md
