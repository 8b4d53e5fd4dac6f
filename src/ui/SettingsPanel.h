#pragma once
// The settings a player changes during play, in the pause menu and on the title: the music and
// effects volumes (under the master volume of SoundManager), screen shake and hit flash on or
// off, a frame cap of 30 or 60 and the language. Every change is stored and takes effect at once.
#include "engine/core/GameObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace md {

class SettingsPanel : public Component {
    MD_COMPONENT(SettingsPanel, Component)
    Ref<GameObject> window;  // hidden while closed
    Ref<Slider> musicSlider;
    Ref<Slider> effectsSlider;
    Ref<Text> shakeValue;
    Ref<Text> flashValue;
    Ref<Text> frameCapValue;
    Ref<Text> languageValue;

    static void describe(ClassBuilder<SettingsPanel>& b);
    void OnEnable() override;

    void Open();
    void Close();
    bool isOpen() const;
    // Shows the stored values without storing them again.
    void Load();
    void ChangeMusic();
    void ChangeEffects();
    void ToggleShake();
    void ToggleFlash();
    void ToggleFrameCap();
    // English, Japanese, Korean, English, ...
    void NextLanguage();

  private:
    void showValues();
};

}  // namespace md
