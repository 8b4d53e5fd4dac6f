#pragma once
// A gun arm's sight box. Only the result the gunner reads is here yet; the wall test arrives
// with the special enemies' issue, so templates set it.
#include "engine/core/GameObject.h"

namespace md {

class LineOfSight : public Component {
    MD_COMPONENT(LineOfSight, Component)
    bool canSee = true;  // no wall inside the sight box

    static void describe(ClassBuilder<LineOfSight>& b) { b.field("canSee", &LineOfSight::canSee); }
};

}  // namespace md
