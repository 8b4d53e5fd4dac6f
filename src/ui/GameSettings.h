#pragma once
// The player's settings as the game reads and applies them. They live in the key-value settings
// store (<data folder>/settings.json) and every reader here turns a stored value the game cannot
// use into one it can, so a damaged or hand-edited file never reaches the mixer, the locale list
// or the frame pacing as it stands:
//   "langCode"      0 none chosen yet, 1 English, 2 Japanese, 3 Korean; anything else reads 0
//                   (the title asks again)
//   "volume"        master volume 0..1; outside is clamped, a value that is not a number is 1
//   "musicVolume"   music under the master, 0..1, read as "volume"
//   "effectsVolume" every other sound under the master, 0..1, read as "volume"
//   "screenShake"   1 on (default), 0 off
//   "hitFlash"      1 on (default), 0 off
//   "frameCap"      30 or 60 (default); anything else is 60
#include <string>

namespace md::GameSettings {

inline constexpr const char* kLangCode = "langCode";
inline constexpr const char* kVolume = "volume";
inline constexpr const char* kMusicVolume = "musicVolume";
inline constexpr const char* kEffectsVolume = "effectsVolume";
inline constexpr const char* kScreenShake = "screenShake";
inline constexpr const char* kHitFlash = "hitFlash";
inline constexpr const char* kFrameCap = "frameCap";

// The languages the player can choose, after "none": langCode n selects locale n - 1.
inline constexpr int kLanguageCount = 3;

int langCode();
// Stores the code (0..kLanguageCount; anything else stores 0).
void setLangCode(int code);
// The locale a code selects: -1 for none (0), else code - 1.
int localeOf(int code);

// A volume setting read as the mixer can take it: missing -> 1, not finite -> 1, else clamped
// to [0, 1].
float volume(const char* key);
float sanitizeVolume(float v);
void setVolume(const char* key, float v);

bool screenShake();
bool hitFlash();
void setScreenShake(bool on);
void setHitFlash(bool on);

int frameCap();
void setFrameCap(int framesPerSecond);

// Writes the first-launch values ("langCode" 0, "volume" 1) where nothing is stored yet.
void createDefaults();

// Puts the stored values into effect: the three volumes into the mixer, the frame cap into the
// screen, the chosen language into the locale tables (a language of 0 keeps the current one).
void applyAudio();
void applyFrameCap();
void applyLanguage();
void applyAll();

}  // namespace md::GameSettings
