#pragma once
// The advertisement vending machine. Only the time of its last vend, which the profile keeps, is
// here yet; registering `instance` at its start, vending and the daily limit arrive with its own
// issue.
#include <string>

#include "engine/core/GameObject.h"

namespace md {

class VendingMachine2 : public Component {
    MD_COMPONENT(VendingMachine2, Component)
    static Ref<VendingMachine2> instance;

    std::string lastVendTime;  // UTC date-and-time text; empty = no running timer

    static void describe(ClassBuilder<VendingMachine2>& b);
};

}  // namespace md
