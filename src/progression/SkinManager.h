#pragma once
// Skins. Only the lists it shares with the profile are here yet; registering `instance`, taking
// the profile's lists, buying and equipping skins arrive with its own issue.
#include "engine/core/GameObject.h"
#include "engine/core/SharedList.h"

namespace md {

class SkinManager : public Component {
    MD_COMPONENT(SkinManager, Component)
    static Ref<SkinManager> instance;

    SharedIntList skinCode;
    SharedIntList Bunny;
    SharedIntList Mole;
    SharedIntList Raccoon;
    SharedIntList Captain;
    int currentSkinCode = 0;  // the skin worn now; 0 is the default look

    static void describe(ClassBuilder<SkinManager>& b);
};

}  // namespace md
