/*
 * Opens and closes the camp's locker as the player comes and goes, and raises a notice when a
 * trait can be taken. The trigger handlers call setOpen, which sets the prompt, isLocker, the
 * sprite and the two sounds from one flag. CheckSkills runs at the start and after each visit; it
 * can only switch the notice on, and entering switches it off.
 */
#include "progression/Locker.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "player/PlayerController.h"
#include "progression/ExpManager.h"
#include "progression/TraitManager.h"
#include "ui/Hud.h"

namespace md {

Ref<Locker> Locker::instance;

namespace {

// Trait i (0 to 5) opens at this many levels per trait number.
constexpr int kLevelsPerTrait = 5;

}  // namespace

void Locker::describe(ClassBuilder<Locker>& b) {
    b.field("Message", &Locker::Message)
        .field("Message2", &Locker::Message2)
        .field("isLocker", &Locker::isLocker)
        .field("oldSprite", &Locker::oldSprite)
        .field("newSprite", &Locker::newSprite)
        .field("audio1", &Locker::audio1)
        .field("audio2", &Locker::audio2)
        .field("CloseMsg2", &Locker::CloseMsg2)
        .op("CheckSkills", &Locker::CheckSkills);
}

void Locker::Start() {
    instance = this;
    CloseMsg2 = true;
    CheckSkills();
}

void Locker::CheckSkills() {
    PlayerController* p = PlayerController::instance.get();
    ExpManager* exp = ExpManager::instance.get();
    TraitManager* traits = TraitManager::instance.get();
    if (!p || !exp || !exp->Levels || !traits) return;
    // The number is the character's index in Levels. With none of the three flags set it is -1,
    // and the check ends without a notice.
    const int character = p->isBunny ? 0 : p->isMole ? 1 : p->isRaccoon ? 2 : -1;
    if (character < 0 || std::size_t(character) >= exp->Levels->size()) return;
    const int level = (*exp->Levels)[std::size_t(character)];
    for (int n = 1; n <= TraitManager::kTraitCount; ++n) {
        // Trait n needs level 5 * n. At level 12 traits 1 and 2 qualify (5 and 10) but 3 does not
        // (15); with trait 1 taken, trait 2 raises the notice. One open trait is enough, so the
        // loop stops there.
        if (level >= kLevelsPerTrait * n && !traits->taken(n)) {
            SetActive(Message2, true);
            return;
        }
    }
}

void Locker::setOpen(bool open) {
    SetActive(Message, open);
    isLocker = open;
    Hud::get().showInteract(open);
    if (SpriteRenderer* look = GetComponent<SpriteRenderer>())
        look->sprite = open ? newSprite : oldSprite;
    SetActive(audio1, open);
    SetActive(audio2, !open);
}

void Locker::OnTriggerEnter2D(Collider2D* other) {
    if (!other || !other->gameObject()->CompareTag("Player")) return;
    setOpen(true);
    SetActive(Message2, false);
}

void Locker::OnTriggerExit2D(Collider2D* other) {
    if (!other || !other->gameObject()->CompareTag("Player")) return;
    setOpen(false);
    // Entering hid the notice, so it has to be checked again here in case a trait is still open.
    CheckSkills();
}

MD_REGISTER_COMPONENT(Locker)

}  // namespace md
