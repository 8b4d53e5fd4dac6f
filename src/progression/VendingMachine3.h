#pragma once
// The second gem vending machine. Only the time of its last sale, which the profile keeps, is
// here yet; registering `instance` at its start, selling and cooling down arrive with its own
// issue.
#include <string>

#include "engine/core/GameObject.h"

namespace md {

class VendingMachine3 : public Component {
    MD_COMPONENT(VendingMachine3, Component)
    static Ref<VendingMachine3> instance;

    std::string lastVendTime;  // UTC date-and-time text; empty = no running timer

    static void describe(ClassBuilder<VendingMachine3>& b);
};

}  // namespace md
