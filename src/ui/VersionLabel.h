#pragma once
// Writes the build's version into the label on the same object ("Version 0.1.0").
#include "engine/core/GameObject.h"

namespace md {

class VersionLabel : public Component {
    MD_COMPONENT(VersionLabel, Component)
    static void describe(ClassBuilder<VersionLabel>&) {}
    void Start() override;
};

}  // namespace md
