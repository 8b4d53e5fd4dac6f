/*
 * Reads, writes and applies the settings through one shared store. Values are checked on both
 * reading and writing, and setters only store: a new volume, frame cap or language takes effect
 * when the matching apply function runs.
 */
#include "ui/GameSettings.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/localization/Localization.h"
#include "engine/platform/Settings.h"
#include "engine/render/Screen.h"

namespace md::GameSettings {

namespace {
Settings& store() {
    return Settings::shared();
}

bool flag(const char* key) {
    // A missing key counts as on, and so does any number other than 0.
    return store().getInt(key, 1) != 0;
}
}  // namespace

int langCode() {
    const int code = store().getInt(kLangCode, 0);
    return code >= 0 && code <= kLanguageCount ? code : 0;
}

void setLangCode(int code) {
    store().setInt(kLangCode, code >= 0 && code <= kLanguageCount ? code : 0);
}

int localeOf(int code) {
    // Codes start at 1 and locales at 0: code 2 gives locale 1, while 0 and 4 both give -1.
    return code >= 1 && code <= kLanguageCount ? code - 1 : -1;
}

float sanitizeVolume(float v) {
    // Must come before the clamp, which would let NaN through because every comparison with it is
    // false.
    if (!std::isfinite(v)) return 1;
    return std::clamp(v, 0.0f, 1.0f);
}

float volume(const char* key) {
    return sanitizeVolume(store().getFloat(key, 1));
}

void setVolume(const char* key, float v) {
    store().setFloat(key, sanitizeVolume(v));
}

bool screenShake() {
    return flag(kScreenShake);
}

bool hitFlash() {
    return flag(kHitFlash);
}

void setScreenShake(bool on) {
    store().setInt(kScreenShake, on ? 1 : 0);
}

void setHitFlash(bool on) {
    store().setInt(kHitFlash, on ? 1 : 0);
}

int frameCap() {
    // Only an exact 30 gives 30; a stored 45 reads as 60.
    return store().getInt(kFrameCap, 60) == 30 ? 30 : 60;
}

void setFrameCap(int framesPerSecond) {
    store().setInt(kFrameCap, framesPerSecond == 30 ? 30 : 60);
}

void createDefaults() {
    if (!store().hasKey(kLangCode)) store().setInt(kLangCode, 0);
    if (!store().hasKey(kVolume)) store().setFloat(kVolume, 1);
}

void applyAudio() {
    Audio::setMasterVolume(volume(kVolume));
    Audio::setGroupVolume(Audio::Group::Music, volume(kMusicVolume));
    Audio::setGroupVolume(Audio::Group::Effects, volume(kEffectsVolume));
}

void applyFrameCap() {
    Screen::setFrameCap(frameCap());
}

void applyLanguage() {
    Localization& texts = Localization::shared();
    const int locale = localeOf(langCode());
    // The tables may hold fewer locales than there are codes, so the index is checked against them
    // too.
    if (locale >= 0 && locale < texts.localeCount()) texts.selectLocale(locale);
}

void applyAll() {
    applyAudio();
    applyFrameCap();
    applyLanguage();
}

}  // namespace md::GameSettings
