#include "ui/SoundManager.h"

#include "engine/audio/Audio.h"
#include "engine/platform/Settings.h"

namespace md {

MD_REGISTER_COMPONENT(SoundManager)

namespace {
constexpr const char* kVolumeKey = "volume";
}

void SoundManager::Start() {
    Settings& settings = Settings::shared();
    if (!settings.hasKey(kVolumeKey)) settings.setFloat(kVolumeKey, 1);
    Load();
}

void SoundManager::Load() {
    if (Slider* s = soundSlider.get()) s->setValue(Settings::shared().getFloat(kVolumeKey, 1));
}

void SoundManager::ChangeVolume() {
    Slider* s = soundSlider.get();
    if (!s) return;
    Audio::setMasterVolume(s->value());
    Save();
}

void SoundManager::Save() {
    if (Slider* s = soundSlider.get()) Settings::shared().setFloat(kVolumeKey, s->value());
}

}  // namespace md
