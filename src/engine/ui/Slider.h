#pragma once
// A slider: a value between minValue and maxValue shown by a fill rectangle (stretched from the
// left to the value) and an optional handle. Setting the value through setValue, or dragging it
// when interactable, runs onValueChanged with the new value when it changed.
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace md {

class Slider : public Selectable {
    MD_COMPONENT(Slider, Selectable)
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    bool wholeNumbers = false;
    UiFloatEvent onValueChanged;

    float value() const { return value_; }
    void setValue(float v);
    // Sets the value without running the listeners.
    void SetValueWithoutNotify(float v);
    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    // Changing a bound keeps the value inside the range (running the listeners if it moved).
    void setMinValue(float v);
    void setMaxValue(float v);
    // 0..1 between the bounds.
    float normalizedValue() const;

    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void Awake() override;

    // Places the fill and the handle for the current value (the layout pass calls it).
    void updateVisuals();

    static void describe(ClassBuilder<Slider>& b) {
        b.field("fillRect", &Slider::fillRect)
            .field("handleRect", &Slider::handleRect)
            .field("minValue", &Slider::min_)
            .field("maxValue", &Slider::max_)
            .field("wholeNumbers", &Slider::wholeNumbers)
            .field("value", &Slider::value_)
            .field("onValueChanged", &Slider::onValueChanged);
    }

  private:
    float clamped(float v) const;
    void set(float v, bool notify);
    void dragTo(Vec2 screenPoint);

    float min_ = 0, max_ = 1, value_ = 0;
};

}  // namespace md
