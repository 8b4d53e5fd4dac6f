/*
 * Wires each skin button that is set, so that a click reads the SkillUnlock on it and calls
 * skinParam, with Cost as the price and skillLvl as the skin number.
 */
#include "ui/SkinSelector.h"

#include "ui/SkillUnlock.h"
#include "ui/UIController.h"

namespace md {

void SkinSelector::Start() {
    for (const Ref<Button>& skin : skins) {
        Button* button = skin.get();
        if (!button) continue;
        Ref<Button> self(button);
        button->onClick.AddListener([self] {
            Button* b = self.get();
            UIController* ui = UIController::instance.get();
            SkillUnlock* unlock = b ? b->GetComponent<SkillUnlock>() : nullptr;
            if (!ui || !unlock) return;
            ui->skinParam(unlock->Lock, unlock->Cost, unlock->skillLvl);
        });
    }
}

MD_REGISTER_COMPONENT(SkinSelector)

}  // namespace md
