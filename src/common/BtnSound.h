#pragma once
// Plays a named sound (SoundManager) when pressed.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Pointer.h"

namespace mk {

class BtnSound : public Component, public PointerHandler {
  public:
    std::string soundName = "Click"; // authored

    void onPointerDown(const PointerEvent&) override;
};

} // namespace mk
