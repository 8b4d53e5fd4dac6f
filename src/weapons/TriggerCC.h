#pragma once
// A burn or freeze effect's clock. Only the countdown that the burning or frozen enemy reads is
// here yet; the damage ticks arrive with the damage zones' issue.
#include "engine/core/Engine.h"

namespace md {

class TriggerCC : public Component {
    MD_COMPONENT(TriggerCC, Component)
    float Duration = 4;  // seconds of effect left; counts down while the effect is active

    static void describe(ClassBuilder<TriggerCC>& b) { b.field("Duration", &TriggerCC::Duration); }
    void Update() override { Duration -= Time::deltaTime(); }
};

}  // namespace md
