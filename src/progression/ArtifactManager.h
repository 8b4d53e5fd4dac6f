#pragma once
// Artifacts the player owns in a run. Only the flags the gun slots and the bullets read are here
// yet; the artifacts themselves arrive with the pickups.
#include "engine/core/GameObject.h"

namespace md {

class ArtifactManager : public Component {
    MD_COMPONENT(ArtifactManager, Component)
    static Ref<ArtifactManager> instance;

    bool hasBandolier = false;  // raises the ammunition cap of the picked-up guns
    bool hasDmg = false;        // bullets deal 15% more

    static void describe(ClassBuilder<ArtifactManager>& b);
    void Start() override;  // registers the live artifact manager
};

}  // namespace md
