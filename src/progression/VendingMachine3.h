#pragma once
// The second gem vending machine: a VendingMachine with its own profile time (vendingTime3) and,
// with premium odds, a gun dropped a little further to the right.
#include "progression/VendingMachine.h"

namespace md {

class VendingMachine3 : public VendingMachine {
    MD_COMPONENT(VendingMachine3, VendingMachine)
    static Ref<VendingMachine3> instance;

    static void describe(ClassBuilder<VendingMachine3>&) {}

  protected:
    void registerInstance() override;
    std::string* profileTime() override;
    float spawnOffsetX() const override { return isPrem ? 1.5f : -1.3f; }
};

}  // namespace md
