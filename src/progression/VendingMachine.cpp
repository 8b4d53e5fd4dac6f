#include "progression/VendingMachine.h"

namespace md {

Ref<VendingMachine> VendingMachine::instance;

void VendingMachine::describe(ClassBuilder<VendingMachine>& b) {
    b.field("lastVendTime", &VendingMachine::lastVendTime);
}

MD_REGISTER_COMPONENT(VendingMachine)

}  // namespace md
