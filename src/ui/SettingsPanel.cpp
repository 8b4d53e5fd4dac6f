/*
 * Shows the stored game settings and writes changes back at once, keeping no copy of its own. Load
 * copies the volumes to the sliders and showValues refreshes the labels. Each handler stores the
 * new value in GameSettings and, where a matching apply call follows, puts it into effect. The
 * labels are then read back from the stores, so they show what was kept.
 */
#include "ui/SettingsPanel.h"

#include "engine/localization/Localization.h"
#include "ui/GameSettings.h"
#include "ui/SoundManager.h"

namespace md {

void SettingsPanel::describe(ClassBuilder<SettingsPanel>& b) {
    b.field("window", &SettingsPanel::window)
        .field("musicSlider", &SettingsPanel::musicSlider)
        .field("effectsSlider", &SettingsPanel::effectsSlider)
        .field("shakeValue", &SettingsPanel::shakeValue)
        .field("flashValue", &SettingsPanel::flashValue)
        .field("frameCapValue", &SettingsPanel::frameCapValue)
        .field("languageValue", &SettingsPanel::languageValue)
        .op("Open", &SettingsPanel::Open)
        .op("Close", &SettingsPanel::Close)
        .op("Load", &SettingsPanel::Load)
        .op("ChangeMusic", &SettingsPanel::ChangeMusic)
        .op("ChangeEffects", &SettingsPanel::ChangeEffects)
        .op("ToggleShake", &SettingsPanel::ToggleShake)
        .op("ToggleFlash", &SettingsPanel::ToggleFlash)
        .op("ToggleFrameCap", &SettingsPanel::ToggleFrameCap)
        .op("NextLanguage", &SettingsPanel::NextLanguage);
}

// Settings may have changed while the panel was disabled, so the controls are read anew each time
// it is enabled.
void SettingsPanel::OnEnable() {
    Load();
}

void SettingsPanel::Open() {
    SetActive(window, true);
    // The sound manager is optional and is looked up on this same object.
    if (auto* sound = GetComponent<SoundManager>()) sound->Load();
    Load();
}

void SettingsPanel::Close() {
    SetActive(window, false);
}

bool SettingsPanel::isOpen() const {
    return window && window->activeSelf();
}

// The sliders are set without notifying, so that showing a stored volume does not count as the
// player changing it.
void SettingsPanel::Load() {
    if (Slider* s = musicSlider.get())
        s->SetValueWithoutNotify(GameSettings::volume(GameSettings::kMusicVolume));
    if (Slider* s = effectsSlider.get())
        s->SetValueWithoutNotify(GameSettings::volume(GameSettings::kEffectsVolume));
    showValues();
}

void SettingsPanel::ChangeMusic() {
    if (Slider* s = musicSlider.get())
        GameSettings::setVolume(GameSettings::kMusicVolume, s->value());
    // Applied after storing, so that the new volume is the one taken up.
    GameSettings::applyAudio();
}

void SettingsPanel::ChangeEffects() {
    if (Slider* s = effectsSlider.get())
        GameSettings::setVolume(GameSettings::kEffectsVolume, s->value());
    GameSettings::applyAudio();
}

void SettingsPanel::ToggleShake() {
    GameSettings::setScreenShake(!GameSettings::screenShake());
    showValues();
}

void SettingsPanel::ToggleFlash() {
    GameSettings::setHitFlash(!GameSettings::hitFlash());
    showValues();
}

void SettingsPanel::ToggleFrameCap() {
    // Any value other than 60 goes to 60, so 30 becomes 60 and 60 becomes 30.
    GameSettings::setFrameCap(GameSettings::frameCap() == 60 ? 30 : 60);
    GameSettings::applyFrameCap();
    showValues();
}

void SettingsPanel::NextLanguage() {
    const int code = GameSettings::langCode();
    // Codes run from 1 to kLanguageCount: the last wraps to 1, and 0, no language chosen, also
    // moves on to 1.
    GameSettings::setLangCode(code >= GameSettings::kLanguageCount ? 1 : code + 1);
    // The language must be applied before the labels are refreshed, since the on and off words and
    // the language name come from the selected locale.
    GameSettings::applyLanguage();
    showValues();
}

void SettingsPanel::showValues() {
    const Localization& texts = Localization::shared();
    auto onOff = [&](bool on) { return texts.getText(on ? "settings.on" : "settings.off"); };
    setText(shakeValue, onOff(GameSettings::screenShake()));
    setText(flashValue, onOff(GameSettings::hitFlash()));
    setText(frameCapValue, std::to_string(GameSettings::frameCap()));
    const int locale = texts.selectedIndex();
    // An index outside the locale list leaves the language label as it was.
    if (locale >= 0 && locale < texts.localeCount())
        setText(languageValue, texts.availableLocales()[static_cast<std::size_t>(locale)].name);
}

MD_REGISTER_COMPONENT(SettingsPanel)

}  // namespace md
