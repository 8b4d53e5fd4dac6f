/*
 * Points the inherited sale and cooldown code at this machine's own instance and its own time in
 * the profile.
 */
#include "progression/VendingMachine3.h"

#include "progression/CharTracker.h"

namespace md {

Ref<VendingMachine3> VendingMachine3::instance;

void VendingMachine3::registerInstance() {
    instance = this;
}

std::string* VendingMachine3::profileTime() {
    CharTracker* profile = CharTracker::instance.get();
    return profile ? &profile->vendingTime3 : nullptr;
}

MD_REGISTER_COMPONENT(VendingMachine3)

}  // namespace md
