#pragma once
// Asks for a short vibration (SoundManager::Vibrate) when pressed.
#include "platform/Component.h"
#include "platform/Pointer.h"

namespace mk {

class BtnVibration : public Component, public PointerHandler {
public:
    void onPointerDown(const PointerEvent&) override;
};

} // namespace mk
