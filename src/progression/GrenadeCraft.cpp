/*
 * Sells one random grenade pickup for parts. Entering the trigger raises the prompt and marks the
 * player as in the zone, and confirming checks the price, pays, spawns the pickup and closes the
 * bench. Once closed, it ignores further entries and confirmations until it starts again.
 */
#include "progression/GrenadeCraft.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider2D.h"
#include "progression/CharTracker.h"
#include "progression/PickupManager.h"
#include "run/LevelManager.h"
#include "ui/Hud.h"

namespace md {

Ref<GrenadeCraft> GrenadeCraft::instance;

void GrenadeCraft::describe(ClassBuilder<GrenadeCraft>& b) {
    b.field("bombs", &GrenadeCraft::bombs)
        .field("spawnPoint", &GrenadeCraft::spawnPoint)
        .field("craftCost", &GrenadeCraft::craftCost)
        .field("Message1", &GrenadeCraft::Message1)
        .field("Message2", &GrenadeCraft::Message2)
        .field("inZone", &GrenadeCraft::inZone)
        .field("inactive", &GrenadeCraft::inactive)
        .op("craftConfirm", &GrenadeCraft::craftConfirm);
}

void GrenadeCraft::Start() {
    instance = this;
    inactive = false;
    SetActive(Message1, false);
    SetActive(Message2, false);
}

void GrenadeCraft::craftConfirm() {
    if (inactive) return;
    LevelManager* session = LevelManager::instance.get();
    if (!session) return;
    // Holding exactly the cost is enough: 10 parts at a cost of 10 leave 0. Too few only swaps the
    // messages, and the bench stays open for another try.
    if (session->currentParts < craftCost) {
        SetActive(Message2, true);
        SetActive(Message1, false);
        return;
    }
    // Empty references are dropped before the draw, so the player never pays for a slot without a
    // grenade.
    std::vector<GameObject*> choices;
    for (const Ref<GameObject>& b : bombs)
        if (GameObject* o = b.get()) choices.push_back(o);
    if (choices.empty()) {
        Log::error("the grenade bench has no grenade to craft; no parts were taken");
        return;
    }
    GameObject* bomb =
        choices[static_cast<std::size_t>(Random::Range(0, static_cast<int>(choices.size())))];
    // Paid only after every refusal above has been passed, and before the save, so the profile is
    // saved with the reduced count already in the session.
    session->currentParts -= craftCost;
    Hud::get().showParts(session->currentParts);
    if (CharTracker* profile = CharTracker::instance.get()) profile->SavePlayer();
    GameObject* spot = spawnPoint.get();
    // Without a spawn point the grenade appears at the bench itself, unrotated.
    const Vec3 at = spot ? spot->transform().position() : transform().position();
    const float turn = spot ? spot->transform().rotation() : 0.0f;
    Instantiate(bomb, at, turn);
    if (PickupManager* pickups = PickupManager::instance.get())
        Instantiate(pickups->spawnEffect.get(), at, turn);
    inactive = true;
    // Cleared by hand because the player is still standing in the trigger.
    inZone = false;
    SetActive(Message1, false);
    Hud::get().showInteract(false);
}

void GrenadeCraft::OnTriggerEnter2D(Collider2D* other) {
    if (!other || !other->gameObject()->CompareTag("Player") || inactive) return;
    Hud::get().showInteract(true);
    SetActive(Message1, true);
    inZone = true;
}

void GrenadeCraft::OnTriggerExit2D(Collider2D* other) {
    // Unlike entering, leaving does not test `inactive`, so the prompts come down after a craft
    // too.
    if (!other || !other->gameObject()->CompareTag("Player")) return;
    Hud::get().showInteract(false);
    SetActive(Message1, false);
    SetActive(Message2, false);
    inZone = false;
}

MD_REGISTER_COMPONENT(GrenadeCraft)

}  // namespace md
