#pragma once
// Plays a named sound (SoundManager) when pressed.
#include <string>

#include "platform/Component.h"
#include "platform/Pointer.h"

namespace mk {

class BtnSound : public Component, public PointerHandler {
public:
    std::string soundName = "Click"; // authored

    void onPointerDown(const PointerEvent&) override;
};

} // namespace mk
