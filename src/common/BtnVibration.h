#pragma once
// Asks for a short vibration (SoundManager::Vibrate) when pressed.
#include "platform/engine/Component.h"
#include "platform/engine/Pointer.h"

namespace mk {

class BtnVibration : public Component, public PointerHandler {
  public:
    void onPointerDown(const PointerEvent&) override;
};

} // namespace mk
