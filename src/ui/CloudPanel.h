#pragma once
// The cloud panel's own buttons that open and close its notice. The panel is one template for
// the camp and the title, so they ask whichever interface the scene has: the HUD in the camp,
// the title menu on the title.
#include "engine/core/GameObject.h"

namespace md {

class CloudPanel : public Component {
    MD_COMPONENT(CloudPanel, Component)

    static Ref<CloudPanel> instance;  // the scene's cloud panel
    Ref<GameObject> openButton;       // the button that opens the notice

    static void describe(ClassBuilder<CloudPanel>& b);
    void Awake() override;
    void CloudWarning();
    void CloseWarning();
    // The open button stands over the top-right corner, where the camp's menus have their close
    // button: it goes with the HUD's buttons while a menu or window is open.
    void showOpenButton(bool shown);
};

}  // namespace md
