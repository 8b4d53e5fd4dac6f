/*
 * Awake records the label's designed look once, and apply then builds the wanted look from that
 * record, adjusts the copy for the selected locale and writes it to the label. Starting from the
 * record and not from the label's present state keeps the frame-by-frame calls from adding up.
 */
#include "ui/TextSpacing.h"

#include "engine/localization/Localization.h"
#include "engine/ui/RectTransform.h"

namespace md {

void TextSpacing::describe(ClassBuilder<TextSpacing>& b) {
    b.field("gunsJP", &TextSpacing::gunsJP)
        .field("hasNumber", &TextSpacing::hasNumber)
        .field("newAlign", &TextSpacing::newAlign)
        .field("midAlign", &TextSpacing::midAlign)
        .field("rePosY", &TextSpacing::rePosY)
        .field("resize", &TextSpacing::resize)
        .field("newFont", &TextSpacing::newFont)
        .field("newY", &TextSpacing::newY)
        .op("apply", &TextSpacing::apply);
}

void TextSpacing::Awake() {
    Text* label = GetComponent<Text>();
    auto* rect = GetComponent<RectTransform>();
    if (!label) return;
    design_.fontSize = label->fontSize;
    design_.lineSpacing = label->lineSpacing;
    design_.font = label->font;
    design_.alignment = label->alignment;
    design_.resizeTextMaxSize = label->resizeTextMaxSize;
    design_.y = rect ? rect->anchoredPosition().y : 0;
    recorded_ = true;
    apply();
}

void TextSpacing::Update() {
    apply();
}

void TextSpacing::apply() {
    Text* label = GetComponent<Text>();
    if (!label || !recorded_) return;
    auto* rect = GetComponent<RectTransform>();
    const int locale = Localization::shared().selectedIndex();
    Design d = design_;
    if (locale != 0) {
        if (locale == 1 && rePosY) d.y = newY;
        if (newFont.empty()) d.lineSpacing = kOpenLineSpacing;
        // A name of size 80 becomes 60 and one of 79 stays as it is. The raise is added to d.y, so
        // it also counts on top of newY when that was set above.
        if (gunsJP && d.fontSize >= kGunsShrinkFrom) {
            d.fontSize -= kGunsShrink;
            d.y += kGunsRaise;
        }
        if (hasNumber) d.font = newFont;
        if (newAlign) d.alignment = TextAlign::LowerCenter;
        // Tested after newAlign, so the middle wins when both are set.
        if (midAlign) d.alignment = TextAlign::MiddleCenter;
        if (resize) d.resizeTextMaxSize = kResizeMax;
    }
    label->fontSize = d.fontSize;
    label->lineSpacing = d.lineSpacing;
    label->font = d.font;
    label->alignment = d.alignment;
    label->resizeTextMaxSize = d.resizeTextMaxSize;
    if (rect) {
        const Vec2 at = rect->anchoredPosition();
        if (at.y != d.y) rect->setAnchoredPosition({at.x, d.y});
    }
}

MD_REGISTER_COMPONENT(TextSpacing)

}  // namespace md
