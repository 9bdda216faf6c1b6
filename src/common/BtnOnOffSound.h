#pragma once
// A switch button for the SoundManager's sound, music and vibration switches. Each set flag selects a
// switch that a click toggles; the look shows one of them: sound, replaced by music if `music` is set,
// replaced by vibration if `vibration` is set. bodyOn is shown for on, bodyOff for off.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/SceneObject.h"
#include "platform/views/Button.h"

namespace mk {

class BtnOnOffSound : public Component {
  public:
    bool sound = false;       // authored
    bool music = false;       // authored
    bool vibration = false;   // authored
    Ref<SceneObject> bodyOn;  // authored
    Ref<SceneObject> bodyOff; // authored
    Ref<Button> btnClick;

    BtnOnOffSound() = default;
    BtnOnOffSound(const BtnOnOffSound& o);

    void start() override;
    // Toggles the selected switches, then refreshes the look.
    void OnClick();
    void Display();
    // The state the look shows.
    bool shownState() const;

  private:
    Connection clickConnection_; // released with this component
};

} // namespace mk
