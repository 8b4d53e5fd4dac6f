/*
 * Copies the label's text into skillInfo at the start and again on each frame. With no label set,
 * skillInfo keeps its last value. The component whose Start runs last holds the instance.
 */
#include "ui/SkillUnlock.h"

namespace md {

Ref<SkillUnlock> SkillUnlock::instance;

void SkillUnlock::describe(ClassBuilder<SkillUnlock>& b) {
    b.field("skillNumber", &SkillUnlock::skillNumber)
        .field("skillLvl", &SkillUnlock::skillLvl)
        .field("Cost", &SkillUnlock::Cost)
        .field("skillInfo", &SkillUnlock::skillInfo)
        .field("text", &SkillUnlock::text)
        .field("Lock", &SkillUnlock::Lock);
}

void SkillUnlock::Start() {
    instance = this;
    readLabel();
}

void SkillUnlock::Update() {
    readLabel();
}

void SkillUnlock::readLabel() {
    if (Text* label = text.get()) skillInfo = label->text;
}

MD_REGISTER_COMPONENT(SkillUnlock)

}  // namespace md
