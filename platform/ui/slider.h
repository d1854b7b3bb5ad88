#pragma once
// A value between a minimum and a maximum that the player sets by pressing or dragging along
// the slider (left is the minimum). The value is always clamped (and rounded with
// wholeNumbers); onValueChanged fires once for every change and never when nothing changed.

#include "platform/runtime/game_object.h"
#include "platform/ui/event_handlers.h"
#include "platform/ui/ui_event.h"

namespace engine {

class RectTransform;

class Slider : public Behaviour, public PointerHandler, public DragHandler {
public:
    Slider();

    bool interactable = true;
    UiEvent<float> onValueChanged;
    // Optional visuals kept in step with the value: the fill stretches to it, the handle sits on it.
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;

    float MinValue() const { return min_; }
    float MaxValue() const { return max_; }
    bool WholeNumbers() const { return wholeNumbers_; }
    // Changing the range or rounding re-clamps the value (and reports it if that changed it).
    void SetMinValue(float min);
    void SetMaxValue(float max);
    void SetWholeNumbers(bool whole);

    float Value() const { return value_; }
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float NormalizedValue() const;
    void SetNormalizedValue(float t);

    bool IsInteractable() const override;
    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;

private:
    float Constrain(float v) const;
    void Set(float v, bool notify);
    void SetFromPointer(const PointerEvent& e);
    void UpdateVisuals();

    float min_ = 0, max_ = 1, value_ = 0;
    bool wholeNumbers_ = false;
};

}  // namespace engine
