#pragma once
// The collection of guns and characters. Only the character list that the level session and the
// profile read is here yet; registering `instance` and taking the profile's lists at its start,
// finding, unlocking and changing characters arrive with its own issue.
#include "engine/core/GameObject.h"
#include "engine/core/SharedList.h"

namespace md {

class ContentManager : public Component {
    MD_COMPONENT(ContentManager, Component)
    static Ref<ContentManager> instance;

    SharedIntList unlockedChars;

    static void describe(ClassBuilder<ContentManager>& b);

    // Records a gun as found in the profile (`unlockedGuns[gunCode]` = 1) and saves it. A code
    // outside the profile's list records nothing.
    static void saveGun(int gunCode);
    // Whether the profile has the gun as found.
    static bool gunFound(int gunCode);
};

}  // namespace md
