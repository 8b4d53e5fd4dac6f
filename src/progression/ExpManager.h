#pragma once
// Experience and character levels. Only the three lists it shares with the profile are here yet;
// registering `instance`, taking the profile's lists, collecting experience and levelling up
// arrive with its own issue.
#include "engine/core/GameObject.h"
#include "engine/core/SharedList.h"

namespace md {

class ExpManager : public Component {
    MD_COMPONENT(ExpManager, Component)
    static Ref<ExpManager> instance;

    SharedIntList charExp;
    SharedIntList Levels;
    SharedIntList maxExp;

    static void describe(ClassBuilder<ExpManager>& b);
};

}  // namespace md
