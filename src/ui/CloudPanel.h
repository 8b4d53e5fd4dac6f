#pragma once
// The cloud panel's own buttons that open and close its notice. The panel is one template for
// the camp and the title, so they ask whichever interface the scene has: the HUD in the camp,
// the title menu on the title.
#include "engine/core/GameObject.h"

namespace md {

class CloudPanel : public Component {
    MD_COMPONENT(CloudPanel, Component)

    static void describe(ClassBuilder<CloudPanel>& b);
    void CloudWarning();
    void CloseWarning();
};

}  // namespace md
