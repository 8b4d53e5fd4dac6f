/*
 * Hands out the active bridge through an unowned pointer, so an installed one must outlive its
 * use.
 */
#include "run/LevelBridge.h"

namespace md {
namespace {

LevelBridge gDefault;
LevelBridge* gCurrent = &gDefault;

}  // namespace

LevelBridge& levelBridge() {
    return *gCurrent;
}

void setLevelBridge(LevelBridge* bridge) {
    gCurrent = bridge ? bridge : &gDefault;
}

}  // namespace md
