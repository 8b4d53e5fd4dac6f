#include "ui/PickupButton.h"

#include "player/PlayerController.h"
#include "progression/CharacterSelectManager.h"
#include "progression/CharacterSelector.h"
#include "progression/GrenadeCraft.h"
#include "progression/GunRack.h"
#include "progression/Locker.h"
#include "progression/PickupManager.h"
#include "progression/VendingMachine.h"
#include "progression/VendingMachine2.h"
#include "progression/VendingMachine3.h"
#include "run/LevelManager.h"
#include "services/Leaderboards.h"
#include "ui/UIController.h"
#include "weapons/Gun.h"

namespace md {

Ref<PickupButton> PickupButton::instance;

namespace {

// The camp's machines and bench, in the order the button asks them.
bool campShop() {
    if (VendingMachine* m = VendingMachine::instance.get(); m && m->inVendZone) {
        m->buttonClicked();
        return true;
    }
    if (VendingMachine2* m = VendingMachine2::instance.get(); m && m->inVendZone) {
        m->buttonClicked();
        return true;
    }
    if (VendingMachine3* m = VendingMachine3::instance.get(); m && m->inVendZone) {
        m->buttonClicked();
        return true;
    }
    if (GrenadeCraft* bench = GrenadeCraft::instance.get(); bench && bench->inZone) {
        bench->craftConfirm();
        return true;
    }
    return false;
}

}  // namespace

void PickupButton::Awake() {
    Button::Awake();
    instance = this;
}

void PickupButton::Start() {
    Ref<PickupButton> self(this);
    onClick.AddListener([self] {
        if (PickupButton* b = self.get()) b->Interact();
    });
}

void PickupButton::Interact() {
    PickupManager* manager = PickupManager::instance.get();
    PlayerController* p = PlayerController::instance.get();
    if (!manager || !p) return;
    if (manager->inGunZone) {
        Gun* hand = p->gunInHand();
        const bool full = static_cast<int>(p->availableGuns.size()) >= p->gunsHeld;
        if (full && hand && hand->weaponName == "Pistol") return;
        manager->pickItemUp = true;
        return;
    }
    LevelManager* session = LevelManager::instance.get();
    const bool camp = session && session->isCamp;
    // A companion stand in reach is asked for its companion; the press still goes on to a zone.
    if (!camp)
        if (CharacterSelector* stand =
                CharacterSelector::nearestCompanionStand(CharacterSelector::kCompanionCallRange))
            stand->change2 = true;
    if (manager->inShopZone) {
        // In the camp the gem shop's confirmation answers; in a level the merchant does.
        if (!camp)
            p->buyItem = true;
        else if (UIController* ui = UIController::instance.get())
            ui->confirmGemItem();
        return;
    }
    if (GunRack* rack = GunRack::instance.get(); camp && rack && rack->isRack) {
        if (UIController* ui = UIController::instance.get()) ui->GunLog();
        return;
    }
    if (Locker* locker = Locker::instance.get(); camp && locker && locker->isLocker) {
        if (UIController* ui = UIController::instance.get()) ui->CheckCharacter();
        return;
    }
    if (camp && campShop()) return;
    if (Leaderboards* board = Leaderboards::instance.get(); board && board->inBoardZone) {
        board->ShowLeaderBoard();
        return;
    }
    // At a selectable hero's stand and in no other zone: change hero. The request is made only
    // in reach of a stand, so that a press elsewhere cannot change the hero later.
    if (CharacterSelectManager* select = CharacterSelectManager::instance.get();
        camp && select && CharacterSelector::nearestCharacterStand(CharacterSelector::kReach))
        select->change = true;
}

MD_REGISTER_COMPONENT(PickupButton)

}  // namespace md
