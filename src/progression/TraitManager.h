#pragma once
// Traits and skills. Only the trait lists it shares with the profile are here yet; registering
// `instance`, taking the profile's lists and applying traits arrive with its own issue.
#include "engine/core/GameObject.h"
#include "engine/core/SharedList.h"

namespace md {

class TraitManager : public Component {
    MD_COMPONENT(TraitManager, Component)
    static Ref<TraitManager> instance;

    SharedIntList Bunny;
    SharedIntList Mole;
    SharedIntList Raccoon;
    SharedIntList Captain;

    static void describe(ClassBuilder<TraitManager>& b);
};

}  // namespace md
