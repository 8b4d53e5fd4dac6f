#include "ui/TutorialController.h"

#include "engine/ui/Button.h"
#include "player/PlayerController.h"
#include "run/LevelManager.h"
#include "ui/SkillButton.h"
#include "ui/UIController.h"

namespace md {

Ref<TutorialController> TutorialController::instance;

void TutorialController::describe(ClassBuilder<TutorialController>& b) {
    b.field("anim", &TutorialController::anim)
        .field("enemies", &TutorialController::enemies)
        .field("levelExit", &TutorialController::levelExit)
        .field("firstText", &TutorialController::firstText)
        .field("lastText", &TutorialController::lastText)
        .field("endPhase1", &TutorialController::endPhase1)
        .field("startPhase2", &TutorialController::startPhase2)
        .field("cantMove", &TutorialController::cantMove)
        .op("EndLesson", &TutorialController::EndLesson)
        .op("OpenExit", &TutorialController::OpenExit)
        .op("PlayerMove", &TutorialController::PlayerMove)
        .op("ActiveUlt", &TutorialController::ActiveUlt);
}

void TutorialController::Start() {
    instance = this;
}

void TutorialController::OnDestroy() {
    if (instance.get() == this) instance = nullptr;
}

void TutorialController::Update() {
    const bool free = !cantMove;
    if (PlayerController* player = PlayerController::instance.get()) player->canMove = free;
    if (SkillButton* skill = SkillButton::instance.get()) skill->setEnabled(free);
    if (UIController* ui = UIController::instance.get())
        if (Button* grenade = ui->grenadeButton.get()) grenade->setEnabled(free);

    // Walked from the end so removing an entry keeps the rest in place. The count is checked at
    // every step, so the lesson ends on the frame its last enemy goes, and a list that starts
    // empty never ends it.
    for (std::size_t i = enemies.size(); i-- > 0;) {
        if (!enemies[i]) enemies.erase(enemies.begin() + static_cast<std::ptrdiff_t>(i));
        if (enemies.empty())
            EndLesson();
        else if (enemies.size() == kPhase2Enemies && !startPhase2)
            endPhase1 = true;
    }

    if (endPhase1) {
        if (Animator* a = anim.get()) a->SetTrigger("Next");
        Invoke("ActiveUlt", kUltDelay);
        endPhase1 = false;
        startPhase2 = true;
    }
}

void TutorialController::EndLesson() {
    if (lessonOver_) return;
    lessonOver_ = true;
    if (Animator* a = anim.get()) a->setEnabled(false);
    SetActive(firstText, false);
    Invoke("OpenExit", kExitDelay);
    // Written into the profile by the save the exit makes, not here: a player who quits before
    // leaving through the exit plays the tutorial again.
    if (LevelManager* session = LevelManager::instance.get()) session->tutorialCode = 1;
    SetActive(lastText, true);
}

void TutorialController::OpenExit() {
    SetActive(levelExit, true);
}

void TutorialController::ActiveUlt() {
    UIController* ui = UIController::instance.get();
    if (!ui) return;
    if (Button* ult = ui->ultButton.get()) ult->interactable = true;
    SetActive(ui->ultButtonGlow, true);
}

MD_REGISTER_COMPONENT(TutorialController)

}  // namespace md
