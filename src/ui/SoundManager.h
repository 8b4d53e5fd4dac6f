#pragma once
// The sound settings panel: a slider for the master volume of all sound, kept under the setting
// "volume" (0 to 1). The start hook writes 1 when nothing is stored yet and shows the stored value
// on the slider; moving the slider (its value change bound to ChangeVolume) applies and stores it.
#include "engine/core/GameObject.h"
#include "engine/ui/Slider.h"

namespace md {

class SoundManager : public Component {
    MD_COMPONENT(SoundManager, Component)
    Ref<Slider> soundSlider;

    void Start() override;
    // The stored volume into the slider.
    void Load();
    // The slider's value becomes the master volume, and is stored.
    void ChangeVolume();
    // The slider's value under "volume".
    void Save();

    static void describe(ClassBuilder<SoundManager>& b) {
        b.field("soundSlider", &SoundManager::soundSlider)
            .op("Load", &SoundManager::Load)
            .op("ChangeVolume", &SoundManager::ChangeVolume)
            .op("Save", &SoundManager::Save);
    }
};

}  // namespace md
