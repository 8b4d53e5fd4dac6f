#include "weapons/Gun.h"

namespace md {

Ref<Gun> Gun::instance;

void Gun::describe(ClassBuilder<Gun>& b) {
    b.field("gunUI", &Gun::gunUI);
}

void Gun::Start() {
    instance = this;
}

MD_REGISTER_COMPONENT(Gun)

}  // namespace md
