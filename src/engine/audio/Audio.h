#pragma once
// Sound output through SDL2_mixer, and one master volume from 0 to 1 (the "volume" setting).
// Without a sound device (headless runs, CI, a machine without one) everything plays silently:
// no errors, no messages beyond one line saying sound is off.
#include <functional>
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

// Two groups under the master: the music (clips named "music..."), and every other sound. A
// clip plays at its own volume times its group's; changing a group's volume reaches the sounds
// already playing. Values outside 0 to 1 are clamped; one that is not a number changes nothing.
enum class Group { Effects, Music };
Group groupOf(std::string_view clip);
void setGroupVolume(Group group, float volume);
float groupVolume(Group group);

// Keeping busy moments bearable: the same clip does not start again within kRepeatGap seconds
// of unscaled game time (an AudioSource may ask for a longer gap) (a volley of pellets, a beam
// touching an enemy on every physics step give one sound), and at most kVoicesPerClip copies of one
// clip sound at once. Looping sounds are not held back; they fade in and out over a few
// milliseconds instead of clicking.
constexpr double kRepeatGap = 0.04;
constexpr int kVoicesPerClip = 4;

// Hears every clip that starts on a channel (its name as given and its volume): tests listen
// here, since the dummy driver plays nothing that can be heard. An empty function stops it.
void setPlayListener(std::function<void(std::string_view clip, float volume)> listener);

// Plays a clip from assets/sounds/ once ("pistol" or "pistol.wav") at a volume, for sounds that
// need no object. Returns a channel, or -1 when nothing plays.
int playOneShot(std::string_view clip, float volume = 1);
void stopAll();

// Clips are decoded once per session. When a scene loads, the clips of its objects and of the
// templates read so far are decoded on a thread of their own; a one-shot asked for before its
// clip is ready waits for it, a loop starts once it is ready. preload queues one more clip.
void preload(std::string_view clip);
// Decoded and kept (a clip that cannot be loaded counts too, as known to be silent).
bool clipReady(std::string_view clip);
// Waits until every queued clip is decoded and starts the loops waiting for theirs (tests,
// benchmarks).
void waitForClips();
// Runs on the decoding thread before each clip (tests hold the decoder with it). Empty: none.
void setBeforeDecodeHook(std::function<void(std::string_view clip)> hook);

}  // namespace md::Audio
