#include "progression/VendingMachine2.h"

namespace md {

Ref<VendingMachine2> VendingMachine2::instance;

void VendingMachine2::describe(ClassBuilder<VendingMachine2>& b) {
    b.field("lastVendTime", &VendingMachine2::lastVendTime);
}

MD_REGISTER_COMPONENT(VendingMachine2)

}  // namespace md
