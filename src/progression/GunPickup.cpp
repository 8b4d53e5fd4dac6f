/*
 * Lets the player take a gun from the ground, by adding it to a free slot or by swapping it with
 * the gun in hand. The trigger handlers keep inPickupZone current through setZone, the interact
 * request arrives as PickupManager::pickItemUp, and Update calls take when both are set. take gets
 * its copy of the gun from equip, writes the slot's ammunition, clears the request and destroys
 * the pickup. The player's availableGuns and Ammo are indexed by the same slot number, so a change
 * to one has to keep the other in step.
 */
#include "progression/GunPickup.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "player/PlayerController.h"
#include "progression/ContentManager.h"
#include "progression/PickupManager.h"
#include "ui/Hud.h"
#include "weapons/Gun.h"
#include "world/LevelExit.h"

namespace md {

namespace {

constexpr const char* kDefaultGun = "Pistol";

void SetActive(const Ref<GameObject>& o, bool active) {
    if (GameObject* g = o.get()) g->SetActive(active);
}

// Whether any gun pickup still has the player in its zone.
bool anyInZone() {
    for (GameObject* o : Engine::get().objects()) {
        // An object waiting for its destruction is still listed here, and its zone flag must not
        // keep the button up.
        if (!o || o->pendingDestroy()) continue;
        if (GunPickup* g = o->GetComponent<GunPickup>(); g && g->inPickupZone) return true;
    }
    return false;
}

}  // namespace

Ref<GunPickup> GunPickup::instance;

void GunPickup::describe(ClassBuilder<GunPickup>& b) {
    b.field("theGun", &GunPickup::theGun)
        .field("Pickups", &GunPickup::Pickups)
        .field("waitToBeCollected", &GunPickup::waitToBeCollected)
        .field("Message", &GunPickup::Message)
        .field("UpdatedOre", &GunPickup::UpdatedOre)
        .field("UpdatedOre2", &GunPickup::UpdatedOre2)
        .field("UpdatedOre3", &GunPickup::UpdatedOre3)
        .field("UpdateManager", &GunPickup::UpdateManager)
        .field("inPickupZone", &GunPickup::inPickupZone)
        .field("pickItemUp", &GunPickup::pickItemUp)
        .field("isLocked", &GunPickup::isLocked)
        .field("Uncommon", &GunPickup::Uncommon)
        .field("Rare", &GunPickup::Rare)
        .field("Legend", &GunPickup::Legend)
        .field("gunCode", &GunPickup::gunCode)
        .field("gunLvl", &GunPickup::gunLvl)
        .field("isDropped", &GunPickup::isDropped)
        .field("ammo", &GunPickup::ammo)
        .field("hasSameGun", &GunPickup::hasSameGun)
        .op("CheckSameGun", &GunPickup::CheckSameGun)
        .op("IncreaseFR", &GunPickup::IncreaseFR);
}

void GunPickup::Start() {
    instance = this;
    PickupManager::setUpLayers();
    SetActive(Message, false);
    // A gun that would lie in the exit's way moves up, out of it.
    if (LevelExit* exit = LevelExit::instance.get()) {
        const Vec3 at = transform().position();
        // With the exit at (0, 0, 0), a gun at (1, 0, 0) is 1 away, under the clearance of 2, and
        // moves to (1, 3, 0).
        if (math::distance(at, exit->transform().position()) < kExitClearance)
            transform().setPosition({at.x, at.y + kExitLift, at.z});
    }
}

// Compares weapon names, since the held guns are copies and never the same object as theGun. The
// result is worked out afresh on each update, so the collider comes back once the player no longer
// holds such a gun.
void GunPickup::CheckSameGun() {
    hasSameGun = false;
    Gun* mine = theGun.get();
    if (PlayerController* p = PlayerController::instance.get(); p && mine)
        for (const Ref<Gun>& held : p->availableGuns)
            if (Gun* g = held.get(); g && g->weaponName == mine->weaponName) hasSameGun = true;
    if (auto* circle = GetComponent<CircleCollider2D>()) circle->setEnabled(!hasSameGun);
}

// Shortens the delay on theGun itself, and again with each call; equip does the same on the copy
// in the hand.
void GunPickup::IncreaseFR() {
    if (Gun* g = theGun.get())
        if (PlayerController* p = PlayerController::instance.get())
            g->timeBetweenShots -= p->fireRate;
}

void GunPickup::Update() {
    if (taken_) return;
    // Once the gun counts as found the lock is dropped, so take does not record it a second time.
    if (isLocked && ContentManager::gunFound(gunCode)) isLocked = false;
    if (waitToBeCollected > 0) waitToBeCollected -= Time::deltaTime();
    CheckSameGun();
    PickupManager* manager = PickupManager::instance.get();
    if (hasSameGun) {
        // Drops the request, which would otherwise stay up and take the next gun the player steps
        // on.
        if (inPickupZone && manager) manager->pickItemUp = false;
        return;
    }
    if (inPickupZone && manager && manager->pickItemUp) take();
}

// Changes neither the slots nor the ammunition: take does that, and has to handle the null
// returned when the player, the arm, the gun or the copy is not there.
Gun* GunPickup::equip() {
    PlayerController* p = PlayerController::instance.get();
    GameObject* arm = p ? p->gunArm.get() : nullptr;
    Gun* original = theGun.get();
    if (!arm || !original) return nullptr;
    GameObject* copy = Instantiate(original->gameObject(), &arm->transform());
    if (!copy) return nullptr;
    // The gun sits in the hand at its own grip offset, unrotated and unscaled.
    copy->transform().setLocalPosition(original->transform().localPosition());
    copy->transform().setLocalRotation(0);
    copy->transform().setLocalScale({1, 1, 1});
    Gun* gun = copy->GetComponent<Gun>();
    // The player's fire rate comes off the copy, so theGun keeps its own delay for later copies.
    if (gun) gun->timeBetweenShots -= p->fireRate;
    return gun;
}

void GunPickup::take() {
    PlayerController* p = PlayerController::instance.get();
    PickupManager* manager = PickupManager::instance.get();
    if (!p || !manager) return;
    const int held = static_cast<int>(p->availableGuns.size());
    Gun* hand = p->gunInHand();
    const bool full = held >= p->gunsHeld;
    // With the slots full, the default gun is not swapped away. This return comes before the first
    // change to the player, so a refused take leaves everything as it was.
    if (full && (!hand || hand->weaponName == kDefaultGun)) return;  // the request stays up

    if (isLocked) ContentManager::saveGun(gunCode);
    if (Gun* current = Gun::instance.get()) current->counter = 0;
    if (p->Ammo.size() < 5) p->Ammo.resize(5, 0);

    if (!full) {
        Gun* gun = equip();
        if (!gun) return;
        p->availableGuns.emplace_back(gun);
        // The new gun becomes the current one: with two guns held it goes into slot 2, and Ammo is
        // grown below if it has no entry for that slot.
        p->currentGun = static_cast<int>(p->availableGuns.size()) - 1;
        p->nextGun = 1;
        if (static_cast<std::size_t>(p->currentGun) >= p->Ammo.size())
            p->Ammo.resize(static_cast<std::size_t>(p->currentGun) + 1, 0);
        p->SwitchGun();
        p->Ammo[static_cast<std::size_t>(p->currentGun)] = isDropped ? ammo : kFreshAmmo;
    } else {
        const std::size_t slot = static_cast<std::size_t>(p->currentGun);
        if (slot >= p->Ammo.size()) p->Ammo.resize(slot + 1, 0);
        // The gun in hand drops where the player stands, keeping its ammunition.
        if (GameObject* pickup = manager->gunPickupFor(hand->weaponName)) {
            GameObject* dropped =
                Instantiate(pickup, p->transform().position(), p->transform().rotation());
            if (GunPickup* d = dropped ? dropped->GetComponent<GunPickup>() : nullptr) {
                d->isDropped = true;
                // The count travels with the dropped pickup. A gun dropped with 120 rounds gives
                // 120 when it is taken again, while a pickup that was not dropped gives
                // kFreshAmmo.
                d->ammo = p->Ammo[slot];
            }
        }
        // The hand's gun is destroyed whether or not the copy succeeds, because its pickup may
        // already lie on the ground. Without a copy the slot is removed and the player goes back
        // to slot 0.
        Gun* gun = equip();
        Destroy(hand->gameObject());
        if (!gun) {
            p->availableGuns.erase(p->availableGuns.begin() + p->currentGun);
            p->currentGun = 0;
            p->SwitchGun();
        } else {
            p->availableGuns[slot] = gun;
            p->Ammo[slot] = isDropped ? ammo : kFreshAmmo;
            p->SwitchGun();
        }
    }
    manager->pickItemUp = false;
    // Update and both trigger handlers test this flag, so the pickup cannot be taken or change the
    // zone again while it waits for its destruction.
    taken_ = true;
    // The player is no longer on a gun here: the zone goes with the pickup.
    setZone(false);
    Destroy(gameObject());
}

// The message belongs to this pickup, but inGunZone and the interact button are shared. When the
// player leaves one of two overlapping pickups, anyInZone still finds the other and both stay on.
// inPickupZone has to be written first, or the search would count the pickup being left.
void GunPickup::setZone(bool inside) {
    inPickupZone = inside;
    SetActive(Message, inside);
    PickupManager* manager = PickupManager::instance.get();
    const bool anywhere = inside || anyInZone();
    if (manager) manager->inGunZone = anywhere;
    Hud::get().showInteract(anywhere);
}

void GunPickup::OnTriggerEnter2D(Collider2D* other) {
    if (taken_ || !other || !other->gameObject()->CompareTag("Player")) return;
    // An entry during the wait is ignored and not made up for later: the player has to leave and
    // enter again.
    if (waitToBeCollected > 0) return;
    setZone(true);
}

void GunPickup::OnTriggerExit2D(Collider2D* other) {
    if (taken_ || !other || !other->gameObject()->CompareTag("Player")) return;
    setZone(false);
}

MD_REGISTER_COMPONENT(GunPickup)

}  // namespace md
