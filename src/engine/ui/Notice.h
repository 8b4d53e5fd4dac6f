#pragma once
// A short message over everything else, for what the player must know but need not act on (a
// save that failed, saving that works again). It never takes input or pauses anything, shows for
// a few seconds of real time (a paused game still counts them down), survives scene loads, and a
// newer message takes the place of the one on screen. The caller logs what it shows.
#include <string>

namespace md::Notice {

inline constexpr float kDefaultSeconds = 8.0f;

void show(std::string text, float seconds = kDefaultSeconds);

// The message on screen now; empty when there is none.
const std::string& current();

// How many messages were shown since the start or the last engine reset.
int shownCount();

}  // namespace md::Notice
