#pragma once
// The text form of the camp's timers (vending machines, the timed shop item), which the profile
// keeps so that a cooldown survives a restart. Times are written in one fixed UTC form,
// "2026-12-23T16:40:05Z", whatever the language or zone of the device.
#include <optional>
#include <string>

#include "engine/core/DateTime.h"

namespace md::shop {

// "yyyy-MM-ddTHH:mm:ssZ" in UTC.
std::string timeText(DateTime t);

// The instant a stored text names, read as UTC. Besides the fixed form it reads the forms older
// profiles hold ("2026-12-23 16:40:05", and the month-first "12/23/2026 4:40:05 PM" and
// "12/23/2026 16:40:05"). A time later than `now` (a clock set back since) is taken as `now`, so
// a timer never runs longer than its own length. nullopt when the text names no time: the
// caller treats that timer as run out.
std::optional<DateTime> readTime(const std::string& text, DateTime now);

// readTime for a running timer's own text: a time later than now is written back as now, so the
// timer runs from there instead of waiting for a future that moves along with the clock.
std::optional<DateTime> settleTime(std::string& text, DateTime now);

}  // namespace md::shop
