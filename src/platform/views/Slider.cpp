/*
 * Keeps one number inside a range and turns pointer positions into it. A press or drag goes
 * through setFromPointer to setValue, which clamps, drops a change to the same value, stores the
 * new one and then calls notify. The limit setters feed the current value back through the same
 * path, so moving a limit can notify too. Separately, update places the handle from the normalized
 * value each time it runs.
 */
#include "platform/views/Slider.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Driver.h"
#include "platform/engine/Engine.h"

namespace mk {

MK_COMPONENT(Slider, .field("value", &Slider::value)
                         .field("minValue", &Slider::minValue)
                         .field("maxValue", &Slider::maxValue)
                         .field("wholeNumbers", &Slider::wholeNumbers)
                         .field("interactable", &Slider::interactable)
                         .field("onValueChanged", &Slider::onValueChangedActions));

Slider::Slider(const Slider& o)
    : Component(o), value(o.value), minValue(o.minValue), maxValue(o.maxValue), wholeNumbers(o.wholeNumbers),
      interactable(o.interactable), onValueChangedActions(o.onValueChangedActions) {}

// The limits are ordered first because std::clamp needs lo <= hi, so a range authored as 10 to 0
// still works.
float Slider::clamped(float v) const {
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    if (wholeNumbers) v = std::round(v);
    return std::clamp(v, lo, hi);
}

void Slider::setValue(float v) {
    float c = clamped(v);
    if (c == value) return;
    value = c;
    notify();
}

void Slider::setValueWithoutNotify(float v) {
    value = clamped(v);
}

// Lowering the limit from 10 to 5 with the value at 8 stores 5 and notifies; a value that still
// fits stays silent.
void Slider::setMaxValue(float m) {
    maxValue = m;
    setValue(value);
}

void Slider::setMinValue(float m) {
    minValue = m;
    setValue(value);
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0;
    // A reversed range also maps correctly: min 10, max 0, value 2.5 gives -7.5 / -10 = 0.75.
    return clamp01((value - minValue) / (maxValue - minValue));
}

void Slider::notify() {
    Ref<Slider> self(this);
    std::string source = node() ? "Slider " + node()->path() : std::string("Slider");
    // The value is held locally so callbacks receive this change even if an action sets the slider
    // again.
    float v = value;
    for (const UiAction& a : std::vector<UiAction>(onValueChangedActions)) {
        if (!self) return;
        a.invoke(source);
    }
    valueChanged.emitFrom(source + " value changed", v);
}

void Slider::setFromPointer(const PointerEvent& e) {
    if (!interactable || !node()) return;
    SceneObject& n = *node();
    Vec3 local = n.inverseTransformPoint({e.uiPosition.x, e.uiPosition.y, 0});
    float w = n.rectSize().x;
    if (w <= 0) return;
    float left = -n.pivot().x * w;
    // With width 200 and pivot 0.5, left is -100, so local x 50 gives t = 0.75, and a 0 to 10
    // range gives 7.5.
    float t = clamp01((local.x - left) / w);
    setValue(lerpf(minValue, maxValue, t));
}

void Slider::update() {
    SceneObject* n = node();
    SceneObject* handle = n ? n->findChild("Handle") : nullptr;
    if (!handle) return;
    float w = n->rectSize().x;
    Vec3 p = handle->localPosition();
    p.x = -n->pivot().x * w + w * normalizedValue();
    handle->clearAnchors();
    handle->setLocalPosition(p);
}

void Slider::onPointerDown(const PointerEvent& e) {
    setFromPointer(e);
}
void Slider::onDrag(const PointerEvent& e) {
    setFromPointer(e);
}

void Slider::describe(nlohmann::json& out) const {
    out["slider"] = {{"value", Driver::round4(value)},
                     {"min", Driver::round4(minValue)},
                     {"max", Driver::round4(maxValue)},
                     {"interactable", interactable}};
}

} // namespace mk
