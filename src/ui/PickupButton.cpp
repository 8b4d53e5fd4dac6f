#include "ui/PickupButton.h"

#include "player/PlayerController.h"
#include "progression/Locker.h"
#include "progression/PickupManager.h"
#include "run/LevelManager.h"
#include "services/Leaderboards.h"
#include "ui/UIController.h"
#include "weapons/Gun.h"

namespace md {

Ref<PickupButton> PickupButton::instance;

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
    if (manager->inShopZone) {
        // In the camp the gem shop's confirmation answers; in a level the merchant does.
        if (!camp) p->buyItem = true;
        return;
    }
    if (Locker* locker = Locker::instance.get(); camp && locker && locker->isLocker) {
        if (UIController* ui = UIController::instance.get()) ui->CheckCharacter();
        return;
    }
    if (Leaderboards* board = Leaderboards::instance.get(); board && board->inBoardZone) {
        board->ShowLeaderBoard();
        return;
    }
}

MD_REGISTER_COMPONENT(PickupButton)

}  // namespace md
