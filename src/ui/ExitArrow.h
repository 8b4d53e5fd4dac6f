#pragma once
// A small arrow that shows the way to the open exit while the exit cannot be seen: off the view,
// or under one of the HUD's plates. It sits at the edge of the view (or beside the plate that
// hides the exit) on the line from the player to the exit, and points along it.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace md {

class ExitArrow : public Component {
    MD_COMPONENT(ExitArrow, Component)
    Ref<RectTransform> arrow;                // drawn pointing right; turned towards the exit
    std::vector<Ref<RectTransform>> covers;  // HUD plates the world cannot be seen through
    float edgeGap = 6;                       // canvas units between the arrow and an edge

    static void describe(ClassBuilder<ExitArrow>& b);
    void LateUpdate() override;

  private:
    // Where the arrow goes (screen pixels, y up) and its turn in degrees; false while the open
    // exit is in plain view or there is no open exit to show.
    bool place(Vec2& at, float& degrees) const;
};

}  // namespace md
