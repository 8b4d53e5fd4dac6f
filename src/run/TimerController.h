#pragma once
// The run timer. Only the two fields that the level session reads and writes are here yet; the
// clock, its phases and the timed buffs arrive with their own issue (which also registers
// `instance` in the timer's start hook).
#include "engine/core/GameObject.h"

namespace md {

class TimerController : public Component {
    MD_COMPONENT(TimerController, Component)
    static Ref<TimerController> instance;

    float timeValue = 180;  // seconds left
    bool timerGoing = false;

    static void describe(ClassBuilder<TimerController>& b);
};

}  // namespace md
