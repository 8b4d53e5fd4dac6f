#include "engine/localization/LocalizedText.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneLoader.h"
#include "engine/render/Fonts.h"
#include "engine/ui/Text.h"

namespace md {

MD_REGISTER_COMPONENT(LocalizedText)

namespace {
// Every label, localized by key or not, asks the game's tables how the selected locale words
// its text.
[[maybe_unused]] const bool kWordingInstalled = [] {
    Text::setWordingSource(
        [](std::string_view text) { return Localization::shared().phrase(text); });
    return true;
}();
}  // namespace

Localization& Localization::shared() {
    static Localization* table = [] {
        auto* t = new Localization();
        t->load(Assets::root() + "/locales");  // a failure is logged; keys then show as keys
        // Labels draw with the selected locale's fonts.
        t->addChangeListener([t] { Fonts::setLocale(t->selectedLocale().code); });
        return t;
    }();
    return *table;
}

void LocalizedText::OnEnable() {
    Ref<LocalizedText> self(this);
    listener_ = Localization::shared().addChangeListener([self] {
        if (LocalizedText* t = self.get()) t->Refresh();
    });
    Refresh();
}

void LocalizedText::OnDisable() {
    if (listener_) Localization::shared().removeChangeListener(listener_);
    listener_ = 0;
}

void LocalizedText::Refresh() {
    if (key.empty()) return;
    if (Text* label = GetComponent<Text>()) label->text = Localization::shared().getText(key);
}

}  // namespace md
