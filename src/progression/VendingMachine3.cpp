#include "progression/VendingMachine3.h"

namespace md {

Ref<VendingMachine3> VendingMachine3::instance;

void VendingMachine3::describe(ClassBuilder<VendingMachine3>& b) {
    b.field("lastVendTime", &VendingMachine3::lastVendTime);
}

MD_REGISTER_COMPONENT(VendingMachine3)

}  // namespace md
