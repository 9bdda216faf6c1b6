#pragma once
// An on/off switch of the settings. Its key is "Setting_" + the name of its parent object ("BGMusic",
// "SoundEffect", "Vibrate"); the stored text "true" means on. The knob slides to x = 42 (on) or -42
// (off) and shows onImg or offImg; the setting's volume slider takes input only while on.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/ResourceStore.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Tween.h"
#include "platform/views/Slider.h"
#include "platform/views/UiImage.h"

namespace mk {

class ToggleSwitch : public Component {
  public:
    Ref<UiImage> handleImg;
    Ref<SceneObject> handlerRT;
    Ref<Slider> volumeSlider;
    bool isOn = false;
    float tweenTime = 0.25f;
    SpritePtr onImg;
    SpritePtr offImg;

    void start() override;
    void onClick();
    void changeStateSwitch(bool on);
    // "Setting_" + the parent's name.
    std::string settingKey() const;
    void describe(nlohmann::json& out) const override;

  private:
    Tween slide_;
};

} // namespace mk
