/*
 * Keeps an on/off setting in the preferences and shows it through the knob's picture and position
 * and the slider's interactable flag. Start and click both end in the same state change, one with
 * the stored value and one with the flipped value.
 */
#include "ui/ToggleSwitch.h"

#include <nlohmann/json.hpp>

#include "platform/engine/ComponentRegistry.h"
#include "platform/storage/PrefStore.h"

namespace mk {

MK_COMPONENT(ToggleSwitch, .field("handleImg", &ToggleSwitch::handleImg)
                               .field("handlerRT", &ToggleSwitch::handlerRT)
                               .field("volumeSlider", &ToggleSwitch::volumeSlider)
                               .field("tweenTime", &ToggleSwitch::tweenTime)
                               .field("onImg", &ToggleSwitch::onImg)
                               .field("offImg", &ToggleSwitch::offImg)
                               .invokable("onClick", &ToggleSwitch::onClick));

// Under a parent named "Music" the key is "Setting_Music", so renaming the parent loses the stored
// choice.
std::string ToggleSwitch::settingKey() const {
    SceneObject* parent = node() ? node()->parent() : nullptr;
    return "Setting_" + (parent ? parent->name() : std::string());
}

void ToggleSwitch::start() {
    // Only the exact text "true" means on.
    isOn = PrefStore::current().getString(settingKey()) == "true";
    changeStateSwitch(isOn);
    slide_.complete(); // the layer opens with the knob already in place
}

void ToggleSwitch::onClick() {
    isOn = !isOn;
    PrefStore::current().setString(settingKey(), isOn ? "true" : "false");
    changeStateSwitch(isOn);
}

void ToggleSwitch::changeStateSwitch(bool on) {
    if (auto* img = handleImg.get()) img->setSprite(on ? onImg : offImg);
    // Stops a slide still running, so quick clicks do not leave two tweens moving the knob.
    slide_.kill();
    if (handlerRT) slide_ = Tween::moveLocalX(handlerRT, on ? 42.0f : -42.0f, tweenTime);
    if (auto* s = volumeSlider.get()) s->interactable = on;
}

void ToggleSwitch::describe(nlohmann::json& out) const {
    out["toggle"] = {{"key", settingKey()}, {"isOn", isOn}};
}

} // namespace mk
