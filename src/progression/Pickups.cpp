/*
 * Applies the effect of an item the player touches: health, shield, ammunition, artifacts, timed
 * bonuses, keys and grenades. Start turns the item's flags into a bit set, and a touch collects
 * the player, health, artifact and HUD objects in a Taker and runs the take method of each kind
 * whose bit is set. A take method either refuses, leaving the item where it lies, or applies its
 * change and ends the pickup. Most endings go through endQuietly, which hides the item at once and
 * destroys it later, so that its effect and message can still be seen.
 */
#include "progression/Pickups.h"

#include <iterator>
#include <string>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "player/PlayerController.h"
#include "player/PlayerHealth.h"
#include "progression/ArtifactManager.h"
#include "progression/PickupManager.h"
#include "ui/Hud.h"
#include "weapons/Gun.h"

namespace md {

namespace {

template <class T>
void show(const Ref<T>& widget, bool shown) {
    if (T* w = widget.get()) {
        // The widget may be a component instead of a GameObject, and then its owner is the one to
        // switch. The branch has to be chosen at compile time because the two types do not offer
        // the same calls.
        if constexpr (std::is_same_v<T, GameObject>)
            w->SetActive(shown);
        else
            w->gameObject()->SetActive(shown);
    }
}

// An artifact the run holds already is refused, and the pickup stays where it lies.
bool refused(const ArtifactManager* art, bool ArtifactManager::*held) {
    // A missing artifact manager counts as a refusal too, so callers may use t.art freely once
    // this returns false.
    return !art || art->*held;
}

void followPlayer(const Ref<GameObject>& effect, PlayerController* player) {
    GameObject* e = effect.get();
    // An effect that is not active is left alone, so it has to be shown before it can be placed.
    if (!e || !player || !e->activeInHierarchy()) return;
    e->transform().setPosition(player->transform().position());
    e->transform().setLocalScale(player->transform().localScale());
}

}  // namespace

// What one touch needs, gathered once. The player is not null when a take method runs, but health
// and art can be, so the methods that use them test first.
struct Pickups::Taker {
    PlayerController* player;
    PlayerHealth* health;
    ArtifactManager* art;
    Hud& hud;
};

// An entry's position is its bit in kinds_, and also the order in which the kinds of one item are
// applied. An item with isHealth and isAmmo has bits 1 and 5, so kinds_ is 2 + 32 = 34, and it
// heals before it gives ammunition.
const Pickups::Kind Pickups::kKinds[] = {
    {&Pickups::isShield, &Pickups::takeShield},
    {&Pickups::isHealth, &Pickups::takeHealth},
    {&Pickups::isMag, &Pickups::takeBandolier},
    {&Pickups::isMaxGun, &Pickups::takeGunStrap},
    {&Pickups::isUltCD, &Pickups::takeUltCharm},
    {&Pickups::isAmmo, &Pickups::takeAmmo},
    {&Pickups::isDual, &Pickups::takeDual},
    {&Pickups::isSpeed, &Pickups::takeSneakers},
    {&Pickups::isCrit, &Pickups::takeSilverBullet},
    {&Pickups::isHealthUp, &Pickups::takeHealthUp},
    {&Pickups::isCritDmg, &Pickups::takeCritCharm},
    {&Pickups::isDmg, &Pickups::takeDamageCharm},
    {&Pickups::isDrill, &Pickups::takeDrill},
    {&Pickups::isKey, &Pickups::takeKey},
    {&Pickups::isExp, &Pickups::takeExpBonus},
    {&Pickups::isPartsBuff, &Pickups::takePartsBonus},
    {&Pickups::isBomb, &Pickups::takeGrenade},
};

void Pickups::describe(ClassBuilder<Pickups>& b) {
    b.field("healAmount", &Pickups::healAmount)
        .field("ammoCount", &Pickups::ammoCount)
        .field("bombCount", &Pickups::bombCount)
        .field("shieldCount", &Pickups::shieldCount)
        .field("waitToBeCollected", &Pickups::waitToBeCollected)
        .field("isHealth", &Pickups::isHealth)
        .field("isAmmo", &Pickups::isAmmo)
        .field("isDual", &Pickups::isDual)
        .field("isSpeed", &Pickups::isSpeed)
        .field("isCrit", &Pickups::isCrit)
        .field("isHealthUp", &Pickups::isHealthUp)
        .field("isShield", &Pickups::isShield)
        .field("isMag", &Pickups::isMag)
        .field("isUltCD", &Pickups::isUltCD)
        .field("isMaxGun", &Pickups::isMaxGun)
        .field("isCritDmg", &Pickups::isCritDmg)
        .field("isDmg", &Pickups::isDmg)
        .field("isDrill", &Pickups::isDrill)
        .field("isExp", &Pickups::isExp)
        .field("isPartsBuff", &Pickups::isPartsBuff)
        .field("isKey", &Pickups::isKey)
        .field("isBomb", &Pickups::isBomb)
        .field("isKey1", &Pickups::isKey1)
        .field("isKey2", &Pickups::isKey2)
        .field("isKey3", &Pickups::isKey3)
        .field("isKey4", &Pickups::isKey4)
        .field("statUpMsg", &Pickups::statUpMsg)
        .field("theBody", &Pickups::theBody)
        .field("upgradeEffect", &Pickups::upgradeEffect)
        .field("healthEffect", &Pickups::healthEffect)
        .field("bombs", &Pickups::bombs)
        .field("bombCode", &Pickups::bombCode)
        .field("ammoPickup", &Pickups::ammoPickup)
        .op("Destroy", &Pickups::Destroy);
}

void Pickups::Start() {
    PickupManager::setUpLayers();
    static_assert(std::size(kKinds) <= 32, "one bit of kinds_ per kind");
    // The kind flags are read here and not again, so changing one after the start has no effect on
    // what the item gives.
    kinds_ = 0;
    std::uint32_t bit = 1;
    for (const Kind& kind : kKinds) {
        if (this->*kind.flag) kinds_ |= bit;
        bit <<= 1;
    }
}

void Pickups::Update() {
    if (waitToBeCollected > 0) waitToBeCollected -= Time::deltaTime();
    PlayerController* player = PlayerController::instance.get();
    followPlayer(upgradeEffect, player);
    followPlayer(healthEffect, player);
}

void Pickups::Destroy() {
    // The md:: is needed: inside the class, plain Destroy names this method, which takes no
    // argument.
    md::Destroy(gameObject());
}

// The first call wins, so an item of several kinds is scheduled for destruction once. The object
// stays alive for kDestroyDelay with its box off and its body hidden, and Update goes on moving
// the effects with the player during that time.
void Pickups::endQuietly() {
    if (ended_) return;
    ended_ = true;
    if (auto* box = GetComponent<BoxCollider2D>()) box->setEnabled(false);
    show(theBody, false);
    Invoke("Destroy", kDestroyDelay);
}

void Pickups::endWithMessage() {
    endQuietly();
    // Outside the guard in endQuietly, so the message also appears when another kind of the same
    // item has already ended it.
    show(statUpMsg, true);
}

void Pickups::showEffect(const Ref<GameObject>& effect) {
    show(effect, true);
    // Places the effect right away instead of leaving it at its old position until the next
    // update.
    followPlayer(effect, PlayerController::instance.get());
}

void Pickups::OnTriggerEnter2D(Collider2D* other) {
    if (!other || !other->gameObject()->CompareTag("Player") || waitToBeCollected > 0) return;
    // Tested before the loop and not inside it: the first kind may set ended_, and the item's
    // other kinds still have to be applied.
    if (ended_ || gameObject()->pendingDestroy()) return;  // already taken
    const Taker t{PlayerController::instance.get(), PlayerHealth::instance.get(),
                  ArtifactManager::instance.get(), Hud::get()};
    if (!t.player) return;
    std::uint32_t bit = 1;
    for (const Kind& kind : kKinds) {
        if (kinds_ & bit) (this->*kind.take)(t);
        bit <<= 1;
    }
}

void Pickups::takeShield(const Taker& t) {
    if (!t.health) return;
    t.health->shieldActive = true;
    // The count replaces what is left of the old shield and is not added to it: 1 left and a
    // pickup of 3 give 3.
    t.health->currentShield = shieldCount;
    t.hud.raiseShield(shieldCount);
    showEffect(upgradeEffect);
    show(statUpMsg, true);
    endQuietly();
}

void Pickups::takeHealth(const Taker& t) {
    // Without a health object the item is not used up and can be touched again.
    if (!t.health) return;
    showEffect(healthEffect);
    t.health->HealPlayer(healAmount);
    endQuietly();
}

void Pickups::takeBandolier(const Taker& t) {
    // The refusal comes before the effect, and the flag set below makes a second pickup of the
    // same kind end here.
    if (refused(t.art, &ArtifactManager::hasBandolier)) return;
    showEffect(upgradeEffect);
    t.art->hasBandolier = true;
    endWithMessage();
}

void Pickups::takeGunStrap(const Taker& t) {
    if (refused(t.art, &ArtifactManager::hasGunStrap)) return;
    showEffect(upgradeEffect);
    t.art->hasGunStrap = true;
    // This is the limit GunPickup::take compares with the number of guns held, so the next gun
    // finds a free slot instead of being swapped.
    t.player->gunsHeld += 1;
    endWithMessage();
}

void Pickups::takeUltCharm(const Taker& t) {
    if (refused(t.art, &ArtifactManager::hasUltCD)) return;
    showEffect(upgradeEffect);
    t.art->hasUltCD = true;
    t.player->ultCooldown -= ArtifactManager::kUltCooldownCut;
    endWithMessage();
}

void Pickups::takeAmmo(const Taker& t) {
    PlayerController* p = t.player;
    if (GameObject* fx = ammoPickup.get())
        Instantiate(fx, transform().position(), transform().rotation());
    p->AddAmmo(ammoCount);
    // The limit is tested before the grenades are added, not after: a player exactly at
    // kGrenadeTopUpLimit still gets the full bombCount and ends above it, and the next pickup adds
    // none. The ammunition is given in either case.
    if (p->bomb1 <= kGrenadeTopUpLimit) p->bomb1 += bombCount;
    t.hud.showGrenades(p->bomb1);
    // Ends without the delay, since the effect is an object of its own and this item has nothing
    // left to show. Setting ended_ also keeps a later kind of the same item from scheduling a
    // second destruction.
    ended_ = true;
    md::Destroy(gameObject());
}

void Pickups::takeDual(const Taker& t) {
    PlayerController* p = t.player;
    showEffect(upgradeEffect);
    show(statUpMsg, true);
    // Only the buff's start strengthens a gun, and the buff remembers which: a second pickup
    // during the buff restarts its clock, and the end halves that same gun once.
    if (p->isDual) {
        p->buffDuration = kDualBuffSeconds;
    } else {
        p->isDual = true;
        if (Gun* g = Gun::instance.get()) {
            g->AddHealth();
            p->dualBuffGun = g;
        }
    }
    endQuietly();
}

void Pickups::takeSneakers(const Taker& t) {
    if (refused(t.art, &ArtifactManager::hasSneakers)) return;
    showEffect(upgradeEffect);
    // Both speeds rise by the same amount, so the difference between them stays as it was.
    t.player->moveSpeed += ArtifactManager::kSneakersSpeed;
    t.player->activeMoveSpeed += ArtifactManager::kSneakersSpeed;
    t.art->hasSneakers = true;
    endWithMessage();
}

void Pickups::takeSilverBullet(const Taker& t) {
    if (refused(t.art, &ArtifactManager::hasSilverBlt)) return;
    showEffect(upgradeEffect);
    t.player->playerCritRate += ArtifactManager::kSilverBulletCrit;
    t.art->hasSilverBlt = true;
    endWithMessage();
}

// Has no held flag, unlike the artifacts, so each such item raises health again.
void Pickups::takeHealthUp(const Taker& t) {
    if (!t.health) return;
    showEffect(healthEffect);
    t.health->HealthUp();
    endWithMessage();
}

void Pickups::takeCritCharm(const Taker& t) {
    if (refused(t.art, &ArtifactManager::hasCritDmg)) return;
    showEffect(upgradeEffect);
    t.player->critDmg1 += ArtifactManager::kCritDmgBonus;
    t.player->critDmg2 += ArtifactManager::kCritDmgBonus;
    t.art->hasCritDmg = true;
    endWithMessage();
}

void Pickups::takeDamageCharm(const Taker& t) {
    if (refused(t.art, &ArtifactManager::hasDmg)) return;
    showEffect(upgradeEffect);
    t.player->playerDamage += ArtifactManager::kDmgBonus;
    t.art->hasDmg = true;
    endWithMessage();
}

// The Mole digs by itself and is refused the drill.
void Pickups::takeDrill(const Taker& t) {
    // The missing manager is caught by the first test, so hasDrill can be written below. For the
    // Mole the item stays on the ground.
    if (refused(t.art, &ArtifactManager::hasDrill) || t.player->isMole) return;
    showEffect(upgradeEffect);
    t.art->hasDrill = true;
    endWithMessage();
}

// A key changes nothing here; it only ends with its message when it names one of the four keys.
void Pickups::takeKey(const Taker&) {
    if (isKey1 || isKey2 || isKey3 || isKey4) endWithMessage();
}

void Pickups::takeExpBonus(const Taker& t) {
    PlayerController* p = t.player;
    // While the bonus runs, another such item is refused and stays where it is.
    if (p->expBuff) return;
    p->expBuff = true;
    // The markers are stacked by whichever bonus comes second. With the parts bonus already on, it
    // happens here; in the other order takePartsBonus does it.
    if (p->partsBuff) t.hud.stackBonusMarkers();
    t.hud.showExpBonus(true);
    showEffect(upgradeEffect);
    endWithMessage();
}

void Pickups::takePartsBonus(const Taker& t) {
    PlayerController* p = t.player;
    if (p->partsBuff) return;
    p->partsBuff = true;
    if (p->expBuff) t.hud.stackBonusMarkers();
    t.hud.showPartsBonus(true);
    showEffect(upgradeEffect);
    endWithMessage();
}

void Pickups::takeGrenade(const Taker& t) {
    // Codes count from 1 and the list from 0, so code 2 takes bombs[1]. Code 3 with two entries
    // fails the size test: the player keeps the grenade they had, but the item is still used up.
    if (bombCode >= 1 && bombCode <= 3 && static_cast<int>(bombs.size()) >= bombCode)
        t.player->Grenade = bombs[static_cast<std::size_t>(bombCode - 1)];
    if (GameObject* fx = ammoPickup.get())
        Instantiate(fx, transform().position(), transform().rotation());
    endWithMessage();
}

MD_REGISTER_COMPONENT(Pickups)

}  // namespace md
