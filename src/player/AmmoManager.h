#pragma once
// Registers the ammunition holder of a scene; its two fields are set per scene and kept for
// the record.
#include <string>

#include "engine/core/GameObject.h"

namespace md {

class AmmoManager : public Component {
    MD_COMPONENT(AmmoManager, Component)
    static Ref<AmmoManager> instance;

    int ammo = 0;
    std::string gunName;

    static void describe(ClassBuilder<AmmoManager>& b) {
        b.field("ammo", &AmmoManager::ammo).field("gunName", &AmmoManager::gunName);
    }
    void Start() override { instance = this; }
};

}  // namespace md
