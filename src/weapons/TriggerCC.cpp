#include "weapons/TriggerCC.h"

namespace md {

MD_REGISTER_COMPONENT(TriggerCC)

}  // namespace md
