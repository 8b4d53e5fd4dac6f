#include "world/Room.h"

namespace md {

MD_REGISTER_COMPONENT(Room)

}  // namespace md
