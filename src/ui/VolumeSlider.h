#pragma once
// A volume slider of the settings: it starts at the stored "Setting_" + parent name + "Volume" (0 when
// absent) and hands every change to AudioManager.setVolume(parent name, value), which stores and
// applies the music and sound-effect volumes and ignores other names.
#include "platform/engine/Component.h"
#include "platform/views/Slider.h"

namespace mk {

class VolumeSlider : public Component {
  public:
    Ref<Slider> volumeSlider;

    void start() override;
    void updateVolumeValue();
};

} // namespace mk
