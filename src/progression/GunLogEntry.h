#pragma once
// One entry of the camp's gun log: it shows its found look once the profile has the gun as found.
// The entries refresh while their list is shown, which the log's opening makes sure of.
#include "engine/core/GameObject.h"

namespace md {

class GunLog : public Component {
    MD_COMPONENT(GunLog, Component)
    static Ref<GunLog> instance;

    Ref<GameObject> unlockedUI, lockedUI;
    int gunCode = 0;

    static void describe(ClassBuilder<GunLog>& b);
    void Start() override;
    void Update() override;
};

}  // namespace md
