/*
 * A decoy that starts becomes the shared instance, which active hands out while its object is
 * active. A Raccoon decoy then adjusts the timer beside it and its look from the traits and skin
 * in use, and an enemy entering its trigger is given this decoy.
 */
#include "player/DecoyController.h"

#include "enemies/EnemyController.h"
#include "engine/physics/Collider2D.h"
#include "player/SelfRemoval.h"
#include "progression/SkinManager.h"
#include "progression/TraitManager.h"

namespace md {

Ref<DecoyController> DecoyController::instance;

namespace {

constexpr float kLongerDecoy = 1;    // seconds
constexpr int kLongerDecoySlot = 1;  // entry of the Raccoon's trait list
constexpr int kSecondSkin = 1;

bool longerDecoyOwned() {
    const TraitManager* traits = TraitManager::instance.get();
    if (!traits || !traits->Raccoon) return false;
    const IntList& list = *traits->Raccoon;
    // The size test must come first: a list with fewer than two entries counts as not owned
    // instead of being read past its end.
    return list.size() > kLongerDecoySlot && list[kLongerDecoySlot] == 1;
}

}  // namespace

void DecoyController::describe(ClassBuilder<DecoyController>& b) {
    b.field("visible", &DecoyController::visible)
        .field("code", &DecoyController::code)
        .field("isRaccoon", &DecoyController::isRaccoon)
        .field("explosion", &DecoyController::explosion)
        .field("RaccoonSkin0", &DecoyController::RaccoonSkin0)
        .field("RacconSkin1", &DecoyController::RacconSkin1)
        .field("teleport0", &DecoyController::teleport0)
        .field("teleport1", &DecoyController::teleport1)
        .op("Destroy", &DecoyController::Destroy);
}

GameObject* DecoyController::active() {
    DecoyController* decoy = instance.get();
    // Only the newest decoy is considered: if it is inactive the result is nullptr, even when an
    // older one still stands.
    return decoy && decoy->gameObject()->activeInHierarchy() ? decoy->gameObject() : nullptr;
}

void DecoyController::Start() {
    instance = this;
    // The instance is set before this return, so decoys of other kinds are aimed at too.
    if (!isRaccoon) return;
    DestroyOnTime* timer = GetComponent<DestroyOnTime>();
    // With the trait, a countDown of 3 becomes 4; an exploding decoy stays at 3.
    if (timer && longerDecoyOwned() && !explosion) {
        timer->countDown += kLongerDecoy;
        // Both start in the same frame, before either updates: whichever started first, the
        // timer runs from the longer span.
        timer->Timer = timer->countDown;
    }
    const SkinManager* skins = SkinManager::instance.get();
    if (skins && skins->currentSkinCode == kSecondSkin) {
        SetActive(RaccoonSkin0, false);
        SetActive(RacconSkin1, true);
        // An exploding decoy changes its skin as well, but keeps its own end effect.
        if (timer && !explosion) timer->Effect = teleport1;
    }
}

void DecoyController::OnTriggerEnter2D(Collider2D* other) {
    if (!other) return;
    GameObject* o = other->gameObject();
    if (!o->CompareTag("Enemy")) return;
    if (EnemyController* enemy = o->GetComponent<EnemyController>()) enemy->decoys = gameObject();
}

MD_REGISTER_COMPONENT(DecoyController)

}  // namespace md
