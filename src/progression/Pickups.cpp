#include "progression/Pickups.h"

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
        if constexpr (std::is_same_v<T, GameObject>)
            w->SetActive(shown);
        else
            w->gameObject()->SetActive(shown);
    }
}

void followPlayer(const Ref<GameObject>& effect, PlayerController* player) {
    GameObject* e = effect.get();
    if (!e || !player || !e->activeInHierarchy()) return;
    e->transform().setPosition(player->transform().position());
    e->transform().setLocalScale(player->transform().localScale());
}

}  // namespace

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
}

void Pickups::Update() {
    if (waitToBeCollected > 0) waitToBeCollected -= Time::deltaTime();
    PlayerController* player = PlayerController::instance.get();
    followPlayer(upgradeEffect, player);
    followPlayer(healthEffect, player);
}

void Pickups::Destroy() {
    md::Destroy(gameObject());
}

void Pickups::endQuietly() {
    if (ended_) return;
    ended_ = true;
    if (auto* box = GetComponent<BoxCollider2D>()) box->setEnabled(false);
    show(theBody, false);
    Invoke("Destroy", kDestroyDelay);
}

void Pickups::endWithMessage() {
    endQuietly();
    show(statUpMsg, true);
}

void Pickups::showEffect(const Ref<GameObject>& effect) {
    show(effect, true);
    followPlayer(effect, PlayerController::instance.get());
}

void Pickups::OnTriggerEnter2D(Collider2D* other) {
    if (!other || !other->gameObject()->CompareTag("Player") || waitToBeCollected > 0) return;
    if (ended_ || gameObject()->pendingDestroy()) return;  // already taken
    PlayerController* p = PlayerController::instance.get();
    PlayerHealth* health = PlayerHealth::instance.get();
    ArtifactManager* art = ArtifactManager::instance.get();
    Hud& hud = Hud::get();
    if (!p) return;

    if (isShield && health) {
        health->shieldActive = true;
        health->currentShield = shieldCount;
        hud.raiseShield(shieldCount);
        showEffect(upgradeEffect);
        show(statUpMsg, true);
        endQuietly();
    }
    if (isHealth && health) {
        showEffect(healthEffect);
        health->HealPlayer(healAmount);
        endQuietly();
    }
    if (isMag && art && !art->hasBandolier) {
        showEffect(upgradeEffect);
        art->hasBandolier = true;
        endWithMessage();
    }
    if (isMaxGun && art && !art->hasGunStrap) {
        showEffect(upgradeEffect);
        art->hasGunStrap = true;
        p->gunsHeld += 1;
        endWithMessage();
    }
    if (isUltCD && art && !art->hasUltCD) {
        showEffect(upgradeEffect);
        art->hasUltCD = true;
        p->ultCooldown -= ArtifactManager::kUltCooldownCut;
        endWithMessage();
    }
    if (isAmmo) {
        if (GameObject* fx = ammoPickup.get())
            Instantiate(fx, transform().position(), transform().rotation());
        p->AddAmmo(ammoCount);
        if (p->bomb1 <= kGrenadeTopUpLimit) p->bomb1 += bombCount;
        hud.showGrenades(p->bomb1);
        ended_ = true;
        md::Destroy(gameObject());
    }
    if (isDual) {
        if (p->isDual)
            p->buffDuration = kDualBuffSeconds;
        else
            p->isDual = true;
        showEffect(upgradeEffect);
        show(statUpMsg, true);
        if (Gun* g = Gun::instance.get()) g->AddHealth();
        endQuietly();
    }
    if (isSpeed && art && !art->hasSneakers) {
        showEffect(upgradeEffect);
        p->moveSpeed += ArtifactManager::kSneakersSpeed;
        p->activeMoveSpeed += ArtifactManager::kSneakersSpeed;
        art->hasSneakers = true;
        endWithMessage();
    }
    if (isCrit && art && !art->hasSilverBlt) {
        showEffect(upgradeEffect);
        p->playerCritRate += ArtifactManager::kSilverBulletCrit;
        art->hasSilverBlt = true;
        endWithMessage();
    }
    if (isHealthUp && health) {
        showEffect(healthEffect);
        health->HealthUp();
        endWithMessage();
    }
    if (isCritDmg && art && !art->hasCritDmg) {
        showEffect(upgradeEffect);
        p->critDmg1 += ArtifactManager::kCritDmgBonus;
        p->critDmg2 += ArtifactManager::kCritDmgBonus;
        art->hasCritDmg = true;
        endWithMessage();
    }
    if (isDmg && art && !art->hasDmg) {
        showEffect(upgradeEffect);
        p->playerDamage += ArtifactManager::kDmgBonus;
        art->hasDmg = true;
        endWithMessage();
    }
    if (isDrill && art && !art->hasDrill && !p->isMole) {
        showEffect(upgradeEffect);
        art->hasDrill = true;
        endWithMessage();
    }
    if (isKey) {
        for (bool k : {isKey1, isKey2, isKey3, isKey4})
            if (k) endWithMessage();
    }
    if (isExp && !p->expBuff) {
        p->expBuff = true;
        if (p->partsBuff) hud.stackBonusMarkers();
        hud.showExpBonus(true);
        showEffect(upgradeEffect);
        endWithMessage();
    }
    if (isPartsBuff && !p->partsBuff) {
        p->partsBuff = true;
        if (p->expBuff) hud.stackBonusMarkers();
        hud.showPartsBonus(true);
        showEffect(upgradeEffect);
        endWithMessage();
    }
    if (isBomb) {
        if (bombCode >= 1 && bombCode <= 3 && static_cast<int>(bombs.size()) >= bombCode)
            p->Grenade = bombs[static_cast<std::size_t>(bombCode - 1)];
        if (GameObject* fx = ammoPickup.get())
            Instantiate(fx, transform().position(), transform().rotation());
        endWithMessage();
    }
}

MD_REGISTER_COMPONENT(Pickups)

}  // namespace md
