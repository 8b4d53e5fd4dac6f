#pragma once
// The artifacts the player holds in a run: run-long upgrades picked up in the levels. The flags are
// read by the parts they change (ammunition cap, bullet damage, digging); the pickups that grant
// an artifact also apply its statistic change to the avatar, and entering the camp takes every
// artifact and both run bonuses back, undoing those changes.
//
// It rides on the profile object under the player, so it lives as long as the player of the run
// and keeps its flags across the levels.
#include <string>

#include "engine/core/GameObject.h"

namespace md {

class ArtifactManager : public Component {
    MD_COMPONENT(ArtifactManager, Component)
    static Ref<ArtifactManager> instance;

    bool hasBandolier = false;  // ammunition cap 1500 instead of 1000
    bool hasSilverBlt = false;  // +5 % critical rate
    bool hasSneakers = false;   // +1.5 movement speed
    bool hasDrones = false;
    bool hasDrill = false;  // the player digs dirt by walking into it
    bool hasKevlar = false;
    bool hasGunStrap = false;  // one more gun slot
    bool hasUltCD = false;     // ultimate cooldown 2 s shorter
    bool hasCritDmg = false;   // critical damage +0.2
    bool hasDmg = false;       // bullets deal 15 % more

    // Statistic changes that come and go with the artifacts.
    static constexpr float kSneakersSpeed = 1.5f;
    static constexpr float kSilverBulletCrit = 0.05f;
    static constexpr float kCritDmgBonus = 0.2f;
    static constexpr float kDmgBonus = 0.15f;
    static constexpr float kUltCooldownCut = 2.0f;

    static void describe(ClassBuilder<ArtifactManager>& b);
    // Registers the live artifact manager; in the camp, takes the artifacts back.
    void Start() override;
    // The host survives scene loads: a camp scene entered later resets as well.
    void Update() override;
    // Clears the artifacts and the run bonuses and undoes their statistic changes.
    void ResetArtifacts();

  private:
    std::string seenScene_;
    void enterScene();
};

}  // namespace md
