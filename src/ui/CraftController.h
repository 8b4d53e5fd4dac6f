#pragma once
// A craft button of the gun log: a click opens the craft confirmation for its gun and price.
#include <string>

#include "engine/ui/Button.h"

namespace md {

class CraftController : public Button {
    MD_COMPONENT(CraftController, Button)
    static Ref<CraftController> instance;

    std::string gunName;  // weapon name of the gun to craft
    int cost = 0;         // parts

    static void describe(ClassBuilder<CraftController>& b);
    void Awake() override;
    void Start() override;
    void craft();
};

}  // namespace md
