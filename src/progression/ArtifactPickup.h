#pragma once
// An artifact lying in the world that hands its artifacts to the run when the player touches it;
// it is not used up. An artifact the run did not hold yet comes with its bonus (sneakers, silver
// bullet, gun strap), which the camp takes back with it.
#include "engine/core/GameObject.h"

namespace md {

class ArtifactPickup : public Component {
    MD_COMPONENT(ArtifactPickup, Component)

    bool isBandolier = false, isSilverBlt = false, isSneakers = false, isDrones = false,
         isDrill = false, isKevlar = false, isGunstrap = false;

    static void describe(ClassBuilder<ArtifactPickup>& b);
    void Start() override;
    void OnTriggerEnter2D(Collider2D* other) override;
};

}  // namespace md
