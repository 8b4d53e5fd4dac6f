/*
 * Start gives each button that is set a click listener; the SkillUnlock is looked up when the
 * click comes, so the values passed to skillParam are current. Without a menu or a SkillUnlock the
 * click does nothing.
 */
#include "ui/SkillList.h"

#include "ui/SkillUnlock.h"
#include "ui/UIController.h"

namespace md {

void SkillList::Start() {
    for (const Ref<Button>& skill : Skills) {
        Button* button = skill.get();
        if (!button) continue;
        Ref<Button> self(button);
        button->onClick.AddListener([self] {
            Button* b = self.get();
            UIController* ui = UIController::instance.get();
            SkillUnlock* unlock = b ? b->GetComponent<SkillUnlock>() : nullptr;
            if (!ui || !unlock) return;
            ui->skillParam(unlock->Lock, unlock->skillNumber, unlock->Cost, unlock->skillLvl,
                           unlock->skillInfo);
        });
    }
}

MD_REGISTER_COMPONENT(SkillList)

}  // namespace md
