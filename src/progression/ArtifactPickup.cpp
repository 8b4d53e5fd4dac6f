/*
 * Grants artifacts to the run when an object tagged Player enters the trigger. Each flag set on
 * the pickup is paired with the matching flag of ArtifactManager, and a newly granted one may also
 * raise a player statistic. The amounts for speed and critical rate come from ArtifactManager's
 * constants, which its reset subtracts again.
 */
#include "progression/ArtifactPickup.h"

#include "engine/physics/Collider2D.h"
#include "player/PlayerController.h"
#include "progression/ArtifactManager.h"
#include "progression/PickupManager.h"

namespace md {

void ArtifactPickup::describe(ClassBuilder<ArtifactPickup>& b) {
    b.field("isBandolier", &ArtifactPickup::isBandolier)
        .field("isSilverBlt", &ArtifactPickup::isSilverBlt)
        .field("isSneakers", &ArtifactPickup::isSneakers)
        .field("isDrones", &ArtifactPickup::isDrones)
        .field("isDrill", &ArtifactPickup::isDrill)
        .field("isKevlar", &ArtifactPickup::isKevlar)
        .field("isGunstrap", &ArtifactPickup::isGunstrap);
}

void ArtifactPickup::Start() {
    PickupManager::setUpLayers();
}

void ArtifactPickup::OnTriggerEnter2D(Collider2D* other) {
    if (!other || !other->gameObject()->CompareTag("Player")) return;
    ArtifactManager* art = ArtifactManager::instance.get();
    if (!art) return;
    // Each row pairs this pickup's own flag with a pointer to the manager's flag, so one pickup
    // can grant several artifacts in a single touch.
    const std::pair<bool, bool ArtifactManager::*> grants[] = {
        {isBandolier, &ArtifactManager::hasBandolier},
        {isSilverBlt, &ArtifactManager::hasSilverBlt},
        {isSneakers, &ArtifactManager::hasSneakers},
        {isDrones, &ArtifactManager::hasDrones},
        {isDrill, &ArtifactManager::hasDrill},
        {isKevlar, &ArtifactManager::hasKevlar},
        {isGunstrap, &ArtifactManager::hasGunStrap},
    };
    PlayerController* p = PlayerController::instance.get();
    for (const auto& [set, flag] : grants) {
        // The pickup stays in the world and can be touched again. Skipping a held artifact keeps
        // its bonus from stacking: a second touch of sneakers adds no further 1.5.
        if (!set || art->*flag) continue;
        art->*flag = true;
        // The camp takes these bonuses back with the artifact, so they are given with it too.
        if (!p) continue;
        if (flag == &ArtifactManager::hasSneakers) {
            p->moveSpeed += ArtifactManager::kSneakersSpeed;
            p->activeMoveSpeed += ArtifactManager::kSneakersSpeed;
        } else if (flag == &ArtifactManager::hasSilverBlt) {
            p->playerCritRate += ArtifactManager::kSilverBulletCrit;
        } else if (flag == &ArtifactManager::hasGunStrap) {
            // ResetArtifacts takes back exactly one slot, so the two amounts must change together.
            p->gunsHeld += 1;
        }
    }
}

MD_REGISTER_COMPONENT(ArtifactPickup)

}  // namespace md
