#include "progression/CharacterSelectManager.h"

#include "engine/core/Engine.h"
#include "player/PlayerController.h"
#include "progression/CharacterSelector.h"
#include "progression/ContentManager.h"
#include "progression/GunPickup.h"
#include "progression/PickupManager.h"
#include "ui/Hud.h"
#include "weapons/Gun.h"

namespace md {

Ref<CharacterSelectManager> CharacterSelectManager::instance;

void CharacterSelectManager::describe(ClassBuilder<CharacterSelectManager>& b) {
    b.field("activePlayer", &CharacterSelectManager::activePlayer)
        .field("activeCharSelect", &CharacterSelectManager::activeCharSelect)
        .field("change", &CharacterSelectManager::change)
        .field("notNear", &CharacterSelectManager::notNear)
        .field("gun1", &CharacterSelectManager::gun1)
        .field("gun2", &CharacterSelectManager::gun2)
        .field("gun3", &CharacterSelectManager::gun3)
        .field("name1", &CharacterSelectManager::name1)
        .field("name2", &CharacterSelectManager::name2)
        .field("name3", &CharacterSelectManager::name3)
        .field("charSelectors", &CharacterSelectManager::charSelectors)
        .op("hideActiveStand", &CharacterSelectManager::hideActiveStand);
}

void CharacterSelectManager::Awake() {
    instance = this;
}

void CharacterSelectManager::Start() {
    activePlayer = PlayerController::instance;
    if (ContentManager* content = ContentManager::instance.get()) {
        content->charSelectors = charSelectors;
        content->CampStart();  // shows the stands, then asks this manager to hide the hero's
    } else {
        hideActiveStand();
    }
}

namespace {

bool sameCharacter(const PlayerController& a, const PlayerController& b) {
    return a.isBunny == b.isBunny && a.isMole == b.isMole && a.isRaccoon == b.isRaccoon &&
           a.isCpt == b.isCpt && a.isFox == b.isFox;
}

}  // namespace

void CharacterSelectManager::hideActiveStand() {
    PlayerController* hero = PlayerController::instance.get();
    if (!hero) return;
    for (const Ref<GameObject>& o : charSelectors) {
        CharacterSelector* stand = o ? o->GetComponent<CharacterSelector>() : nullptr;
        if (!stand || !stand->playerToSpawn || !sameCharacter(*stand->playerToSpawn, *hero))
            continue;
        stand->gameObject()->SetActive(false);
        activeCharSelect = stand;
        return;
    }
}

void CharacterSelectManager::trackGun(int k, Ref<Gun>& gun, std::string& name) {
    PlayerController* p = PlayerController::instance.get();
    if (!p) return;
    if (static_cast<int>(p->availableGuns.size()) <= k) {
        // A hero with fewer guns (one chosen on the selection screen comes with its first gun
        // only) must not be handed a gun it no longer holds.
        gun = nullptr;
        name.clear();
        return;
    }
    Gun* held = p->availableGuns[static_cast<std::size_t>(k)].get();
    if (!held) return;
    name = held->weaponName;
    if (gun && gun->weaponName == name) return;
    gun = nullptr;
    PickupManager* pickups = PickupManager::instance.get();
    GameObject* pickup = pickups ? pickups->gunPickupFor(name) : nullptr;
    if (GunPickup* gp = pickup ? pickup->GetComponent<GunPickup>() : nullptr) gun = gp->theGun;
}

void CharacterSelectManager::Update() {
    trackGun(1, gun1, name1);
    trackGun(2, gun2, name2);
    trackGun(3, gun3, name3);
    if (notNear) {
        Hud::get().showInteract(false);
        notNear = false;
    }
}

void CharacterSelectManager::LateUpdate() {
    // A request no stand took within a whole frame was made away from every stand; left up, it
    // would change the hero the moment the player next walked up to one.
    if (change && changeSeen_) change = false;
    changeSeen_ = change;
}

std::vector<Gun*> CharacterSelectManager::carriedGuns() const {
    std::vector<Gun*> out;
    for (const Ref<Gun>* g : {&gun1, &gun2, &gun3})
        if (Gun* gun = g->get()) out.push_back(gun);
    return out;
}

MD_REGISTER_COMPONENT(CharacterSelectManager)

}  // namespace md
