/*
 * Hands the scene's title to the HUD once, from the start hook.
 */
#include "run/LevelTitle.h"

#include "ui/Hud.h"

namespace md {

void LevelTitle::describe(ClassBuilder<LevelTitle>& b) {
    b.field("title", &LevelTitle::title);
}

void LevelTitle::Start() {
    Hud::get().showLevelTitle(title);
}

MD_REGISTER_COMPONENT(LevelTitle)

}  // namespace md
