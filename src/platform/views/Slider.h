#pragma once
// A horizontal UI slider over its node's rect: value in [minValue, maxValue] (whole numbers when
// wholeNumbers). Pressing or dragging on it (when interactable) sets the value from the pointer's x
// along the rect, left = min. Setting a different value calls the value-changed handlers (authored
// bindings first, then the callbacks connected to `valueChanged`), each guarded; setValueWithoutNotify does
// not.
//
// A child named "Fill" is drawn filled to the value; a child named "Handle" is kept at the value's x.
//
// Authored fields: "value", "minValue", "maxValue", "wholeNumbers", "interactable",
// "onValueChanged" [{"object": path, "operation": name}, ...].
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Pointer.h"
#include "platform/engine/Signal.h"
#include "platform/engine/UiAction.h"

namespace mk {

class Slider : public Component, public PointerHandler {
  public:
    float value = 0;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    bool interactable = true;
    Slider() = default;
    Slider(const Slider& o); // a copy keeps the authored bindings, not the run-time callbacks
    Slider& operator=(const Slider&) = delete;

    std::vector<UiAction> onValueChangedActions;

    void setValue(float v);
    void setValueWithoutNotify(float v);
    void setMaxValue(float m);
    void setMinValue(float m);
    // (value - min) / (max - min), 0 when the range is empty.
    float normalizedValue() const;

    Signal<float> valueChanged{"Slider value changed"};

    void update() override;
    void onPointerDown(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e) override;
    bool takesDrag() const override { return true; }
    bool isRaycastTarget() const override { return true; }
    void describe(nlohmann::json& out) const override;

  private:
    float clamped(float v) const;
    void setFromPointer(const PointerEvent& e);
    void notify();
};

} // namespace mk
