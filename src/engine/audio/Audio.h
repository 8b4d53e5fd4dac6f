#pragma once
// Sound output through SDL2_mixer, and one master volume from 0 to 1 (the "volume" setting).
// Without a sound device (headless runs, CI, a machine without one) everything plays silently:
// no errors, no messages beyond one line saying sound is off.
#include <string>
#include <string_view>

namespace md::Audio {

// Opens the device; false (and silence from then on) when there is none. Headless runs use
// SDL's dummy driver, which accepts sound and plays nothing.
bool open(bool headless);
void close();
bool available();

void setMasterVolume(float volume);
float masterVolume();

// Plays a clip from assets/sounds/ once ("pistol" or "pistol.wav") at a volume, for sounds that
// need no object. Returns a channel, or -1 when nothing plays.
int playOneShot(std::string_view clip, float volume = 1);
void stopAll();

}  // namespace md::Audio
