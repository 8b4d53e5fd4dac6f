/*
 * Runs the selection screen from opening to handover. Start disables the HUD buttons, fills in
 * missing stands and leaves at once if nothing is unlocked; after that, refresh keeps pictures and
 * buttons in step with the unlock list each frame. A choice passes through close, which plays the
 * closing animation or, without one, calls EndScreen directly. EndScreen is where the HUD buttons
 * come back, so each way out has to reach it.
 */
#include "ui/SelectionManager.h"

#include "engine/core/Engine.h"
#include "player/PlayerController.h"
#include "progression/CharacterSelectManager.h"
#include "progression/CharacterSelector.h"
#include "progression/ContentManager.h"
#include "progression/Locker.h"
#include "run/GameRules.h"
#include "ui/UIController.h"

namespace md {

namespace {

// The screen's choices by character index (the Bunny, index 0, is always in play).
constexpr int kFirstChoice = rules::kMole;

}  // namespace

void SelectionManager::describe(ClassBuilder<SelectionManager>& b) {
    b.field("anim", &SelectionManager::anim)
        .field("lockedImg", &SelectionManager::lockedImg)
        .field("unlockedImg", &SelectionManager::unlockedImg)
        .field("charSelector", &SelectionManager::charSelector)
        .field("selectedPlayer", &SelectionManager::selectedPlayer)
        .field("charButtons", &SelectionManager::charButtons)
        .op("EndScreen", &SelectionManager::EndScreen)
        .op("BunnySelect", &SelectionManager::BunnySelect)
        .op("MoleSelect", &SelectionManager::MoleSelect)
        .op("MercSelect", &SelectionManager::MercSelect)
        .op("CaptainSelect", &SelectionManager::CaptainSelect);
}

// Choice i sits at kFirstChoice + i in the unlock list, so choice 2 is two places after the first.
// A missing content manager, a missing list or one too short counts as locked.
bool SelectionManager::unlocked(int i) {
    ContentManager* content = ContentManager::instance.get();
    const IntList* chars = content ? content->unlockedChars.get() : nullptr;
    const std::size_t at = static_cast<std::size_t>(kFirstChoice + i);
    return chars && at < chars->size() && (*chars)[at] == ContentManager::kCharUnlocked;
}

void SelectionManager::Start() {
    if (UIController* ui = UIController::instance.get()) ui->DisableButtons();
    // The camp's stands, by character index, stand behind the choices.
    if (CharacterSelectManager* m = CharacterSelectManager::instance.get()) {
        // Gives the list one slot per choice, so that the loop can index it directly.
        charSelector.resize(kChoices);
        for (int i = 0; i < kChoices; ++i) {
            const std::size_t at = static_cast<std::size_t>(kFirstChoice + i);
            // A selector that is already set is kept; only empty slots are filled from the camp.
            if (!charSelector[i] && at < m->charSelectors.size() && m->charSelectors[at])
                charSelector[i] = m->charSelectors[at]->GetComponent<CharacterSelector>();
        }
    }
    refresh();
    // A player with no other hero to play has nothing to choose: straight into the camp.
    bool any = false;
    for (int i = 0; i < kChoices; ++i) any = any || unlocked(i);
    // Ends directly, without the closing animation.
    if (!any) EndScreen();
}

void SelectionManager::Update() {
    refresh();
}

// The lists may be shorter than the number of choices, so each index is checked against its own
// list.
void SelectionManager::refresh() {
    for (int i = 0; i < kChoices; ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        if (unlocked(i)) {
            if (k < lockedImg.size()) SetActive(lockedImg[k], false);
            if (k < unlockedImg.size()) SetActive(unlockedImg[k], true);
        } else if (k < charButtons.size()) {
            if (Button* b = charButtons[k].get()) b->interactable = false;
        }
    }
}

// Plays at this screen's position but is parented to the UI. Without a UI or an effect nothing is
// shown.
void SelectionManager::confirmEffect() {
    UIController* ui = UIController::instance.get();
    if (GameObject* effect = ui ? ui->buttonConfirm.get() : nullptr)
        Instantiate(effect, transform().position(), 0, &ui->transform());
}

// Runs once per screen, so further presses neither trigger the animation again nor end the screen
// twice. An animator that is missing or inactive would never reach the clip's closing event and
// the HUD buttons would stay disabled, hence the direct call.
void SelectionManager::close() {
    if (closing_) return;
    closing_ = true;
    Animator* a = anim.get();
    if (a && a->isActiveAndEnabled())
        a->SetTrigger("Close");
    else
        EndScreen();
}

void SelectionManager::BunnySelect() {
    confirmEffect();
    close();
}

// The effect plays for refused presses too. All checks come before close, so a refused choice
// leaves the screen open.
void SelectionManager::select(int i) {
    confirmEffect();
    const std::size_t k = static_cast<std::size_t>(i);
    // The locked picture is the screen's own word on whether the choice is open.
    if (k < lockedImg.size() && lockedImg[k] && lockedImg[k]->activeSelf()) return;
    // Once the screen is closing, even after the Bunny was chosen, no other hero can be picked.
    if (!unlocked(i) || closing_) return;
    PlayerController* hero = k < selectedPlayer.size() ? selectedPlayer[k].get() : nullptr;
    if (!hero) return;
    close();
    if (CharacterSelectManager* m = CharacterSelectManager::instance.get()) m->change = true;
    // The stand is optional here: null is passed when none was found.
    CharacterSelector::SelectFromMenu(hero,
                                      k < charSelector.size() ? charSelector[k].get() : nullptr);
    if (Locker* locker = Locker::instance.get()) {
        SetActive(locker->Message2, false);
        locker->CheckSkills();
    }
}

void SelectionManager::EndScreen() {
    if (UIController* ui = UIController::instance.get()) {
        ui->EnableButtons();
        ui->DeActiveSelect();
    }
}

void ChangeCharButton::Start() {
    // The listener holds a reference instead of the bare pointer, so a click after the button is
    // destroyed does nothing.
    Ref<ChangeCharButton> self(this);
    onClick.AddListener([self] {
        if (ChangeCharButton* b = self.get()) b->Change();
    });
}

void ChangeCharButton::Change() {
    if (CharacterSelectManager* m = CharacterSelectManager::instance.get()) m->change = true;
}

MD_REGISTER_COMPONENT(SelectionManager)
MD_REGISTER_COMPONENT(ChangeCharButton)

}  // namespace md
