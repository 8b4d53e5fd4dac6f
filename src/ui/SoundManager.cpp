#include "ui/SoundManager.h"

#include "engine/audio/Audio.h"
#include "engine/platform/Settings.h"
#include "ui/GameSettings.h"

namespace md {

MD_REGISTER_COMPONENT(SoundManager)

namespace {
constexpr const char* kVolumeKey = GameSettings::kVolume;
}

void SoundManager::Start() {
    Settings& settings = Settings::shared();
    if (!settings.hasKey(kVolumeKey)) settings.setFloat(kVolumeKey, 1);
    Load();
}

void SoundManager::Load() {
    // A stored value outside 0 to 1, or not a number, is shown (and played) as the nearest one
    // the mixer takes, never passed on as it stands.
    if (Slider* s = soundSlider.get()) s->setValue(GameSettings::volume(kVolumeKey));
}

void SoundManager::ChangeVolume() {
    Slider* s = soundSlider.get();
    if (!s) return;
    Audio::setMasterVolume(GameSettings::sanitizeVolume(s->value()));
    Save();
}

void SoundManager::Save() {
    if (Slider* s = soundSlider.get()) GameSettings::setVolume(kVolumeKey, s->value());
}

}  // namespace md
