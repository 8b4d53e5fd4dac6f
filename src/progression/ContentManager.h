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
};

}  // namespace md
