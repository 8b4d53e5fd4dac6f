#include "run/LevelTitle.h"

#include "engine/ui/Text.h"
#include "ui/UIController.h"

namespace md {

void LevelTitle::describe(ClassBuilder<LevelTitle>& b) {
    b.field("title", &LevelTitle::title);
}

void LevelTitle::Start() {
    UIController* ui = UIController::instance.get();
    Text* label = ui ? ui->levelText.get() : nullptr;
    if (label) label->text = title;
}

MD_REGISTER_COMPONENT(LevelTitle)

}  // namespace md
