#include "enemies/LineOfSight.h"

namespace md {

MD_REGISTER_COMPONENT(LineOfSight)

}  // namespace md
