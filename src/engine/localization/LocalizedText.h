#pragma once
// A label whose text comes from the locale tables by key, re-texted whenever the selected locale
// changes.
#include <string>

#include "engine/core/Component.h"
#include "engine/localization/Localization.h"

namespace md {

class LocalizedText : public Component {
    MD_COMPONENT(LocalizedText, Component)
    std::string key;

    static void describe(ClassBuilder<LocalizedText>& b) {
        b.field("key", &LocalizedText::key).op("Refresh", &LocalizedText::Refresh);
    }

    LocalizedText() = default;
    LocalizedText(const LocalizedText& o) : Component(o), key(o.key) {}
    void OnEnable() override;
    void OnDisable() override;
    // Writes the selected locale's text for the key into the Text on this object.
    void Refresh();

  private:
    Localization::ListenerId listener_ = 0;
};

}  // namespace md
