/*
 * Turns a click into a request on the player: the listener added in Start holds a Ref to the
 * button, and Dash sets useSkill unless the active scene is the camp.
 */
#include "ui/SkillButton.h"

#include "engine/core/Engine.h"
#include "player/PlayerController.h"
#include "run/GameRules.h"

namespace md {

Ref<SkillButton> SkillButton::instance;

void SkillButton::Awake() {
    Button::Awake();
    instance = this;
}

void SkillButton::Start() {
    Ref<SkillButton> self(this);
    onClick.AddListener([self] {
        if (SkillButton* b = self.get()) b->Dash();
    });
}

void SkillButton::Dash() {
    if (rules::isCamp(SceneManager::activeSceneName())) return;
    if (PlayerController* p = PlayerController::instance.get()) p->useSkill = true;
}

MD_REGISTER_COMPONENT(SkillButton)

}  // namespace md
