#pragma once
// The cloud save's interface side. Only the status labels and notice panels that the HUD shows
// and hides are here yet; saving to and loading from the cloud arrive with their own issue.
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace md {

class GoogleSaveManager : public Component {
    MD_COMPONENT(GoogleSaveManager, Component)
    static Ref<GoogleSaveManager> instance;

    Ref<Text> success1, fail1, fail2, fail3;  // status labels
    Ref<GameObject> cloudNotice, notLoggedIn, cover;

    static void describe(ClassBuilder<GoogleSaveManager>& b);
    void Awake() override;  // registers the manager
};

}  // namespace md
