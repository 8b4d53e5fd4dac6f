/*
 * Keeps the scene's gun pickup templates, finds them by name, and holds the zone and request flags
 * that the pickups share. Start loads the template folder when the scene gave no list.
 */
#include "progression/PickupManager.h"

#include "engine/core/SceneLoader.h"
#include "engine/physics/Physics2D.h"
#include "run/GameRules.h"

namespace md {

Ref<PickupManager> PickupManager::instance;

void PickupManager::describe(ClassBuilder<PickupManager>& b) {
    b.field("gunPickups", &PickupManager::gunPickups)
        .field("pickItemUp", &PickupManager::pickItemUp)
        .field("inGunZone", &PickupManager::inGunZone)
        .field("inShopZone", &PickupManager::inShopZone)
        .field("pickupSpawn1", &PickupManager::pickupSpawn1)
        .field("spawnEffect", &PickupManager::spawnEffect);
}

void PickupManager::setUpLayers() {
    // Goes through the 32 physics layers and leaves the player's as the one that pickups touch.
    // Repeated calls set the same values, so several components can call this at their start.
    for (int layer = 0; layer < 32; ++layer)
        Physics2D::IgnoreLayerCollision(rules::kPickupLayer, layer, layer != rules::kPlayerLayer);
}

void PickupManager::Start() {
    instance = this;
    if (gunPickups.empty())
        for (GameObject* t : Resources::LoadAll(kGunPickupFolder)) gunPickups.emplace_back(t);
}

GameObject* PickupManager::gunPickupFor(const std::string& weaponName) {
    for (const Ref<GameObject>& t : gunPickups)
        if (GameObject* o = t.get(); o && o->name == weaponName) return o;
    return Resources::Load(std::string(kGunPickupFolder) + weaponName);
}

MD_REGISTER_COMPONENT(PickupManager)

}  // namespace md
