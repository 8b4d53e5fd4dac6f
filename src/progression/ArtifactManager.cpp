/*
 * Holds the run's artifact flags and, on entering a camp scene, clears them and takes their
 * statistic changes off the player. Start and Update both lead to enterScene, which records the
 * scene name and calls ResetArtifacts if that scene is a camp. Pickups reach the flags through the
 * shared instance, which is set in Start and can be null before that.
 */
#include "progression/ArtifactManager.h"

#include "engine/core/Engine.h"
#include "player/PlayerController.h"
#include "run/GameRules.h"
#include "ui/Hud.h"

namespace md {

Ref<ArtifactManager> ArtifactManager::instance;

void ArtifactManager::describe(ClassBuilder<ArtifactManager>& b) {
    b.field("hasBandolier", &ArtifactManager::hasBandolier)
        .field("hasSilverBlt", &ArtifactManager::hasSilverBlt)
        .field("hasSneakers", &ArtifactManager::hasSneakers)
        .field("hasDrones", &ArtifactManager::hasDrones)
        .field("hasDrill", &ArtifactManager::hasDrill)
        .field("hasKevlar", &ArtifactManager::hasKevlar)
        .field("hasGunStrap", &ArtifactManager::hasGunStrap)
        .field("hasUltCD", &ArtifactManager::hasUltCD)
        .field("hasCritDmg", &ArtifactManager::hasCritDmg)
        .field("hasDmg", &ArtifactManager::hasDmg)
        .op("ResetArtifacts", &ArtifactManager::ResetArtifacts);
}

void ArtifactManager::Start() {
    instance = this;
    enterScene();
}

void ArtifactManager::Update() {
    // Only a change of name counts, so enterScene does not run again on every frame spent in the
    // camp.
    if (SceneManager::activeSceneName() != seenScene_) enterScene();
}

void ArtifactManager::enterScene() {
    seenScene_ = SceneManager::activeSceneName();
    if (rules::isCamp(seenScene_)) ResetArtifacts();
}

void ArtifactManager::ResetArtifacts() {
    // These four have no player statistic to undo here, so they are cleared without a check.
    hasBandolier = hasDrones = hasDrill = hasKevlar = false;
    PlayerController* p = PlayerController::instance.get();
    // From here a statistic is undone only if its flag was set, which makes a second reset
    // harmless: a moveSpeed of 6.5 drops to 5.0 once and stays there.
    if (hasGunStrap) {
        hasGunStrap = false;
        if (p) p->gunsHeld -= 1;
    }
    if (hasUltCD) {
        hasUltCD = false;
        if (p) p->ultCooldown += kUltCooldownCut;
    }
    if (hasSneakers) {
        hasSneakers = false;
        if (p) p->moveSpeed -= kSneakersSpeed;  // the dash speed in use is left alone
    }
    if (hasSilverBlt) {
        hasSilverBlt = false;
        if (p) p->playerCritRate -= kSilverBulletCrit;
    }
    if (hasCritDmg) {
        hasCritDmg = false;
        if (p) {
            p->critDmg1 -= kCritDmgBonus;
            p->critDmg2 -= kCritDmgBonus;
        }
    }
    if (hasDmg) {
        hasDmg = false;
        if (p) p->playerDamage -= kDmgBonus;
    }
    // The two run bonuses live on the player, so without one there is nothing left to clear.
    if (!p) return;
    if (p->expBuff) {
        p->expBuff = false;
        Hud::get().showExpBonus(false);
    }
    if (p->partsBuff) {
        p->partsBuff = false;
        Hud::get().showPartsBonus(false);
    }
}

MD_REGISTER_COMPONENT(ArtifactManager)

}  // namespace md
