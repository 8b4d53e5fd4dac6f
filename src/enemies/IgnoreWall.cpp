/*
 * Records the latest marker to start, replacing any earlier one.
 */
#include "enemies/IgnoreWall.h"

namespace md {

Ref<IgnoreWall> IgnoreWall::instance;

void IgnoreWall::Start() {
    instance = this;
}

MD_REGISTER_COMPONENT(IgnoreWall)

}  // namespace md
