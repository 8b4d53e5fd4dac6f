/*
 * Builds the caption once at start, and does nothing without a Text beside it.
 */
#include "ui/VersionLabel.h"

#include "engine/core/Application.h"
#include "engine/ui/Text.h"

namespace md {

void VersionLabel::Start() {
    if (Text* label = GetComponent<Text>()) label->text = "Version " + Application::version();
}

MD_REGISTER_COMPONENT(VersionLabel)

}  // namespace md
