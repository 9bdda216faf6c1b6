#pragma once
// Test scenes only: a button that raises ToolAction.lastStep as a finished tool behaviour does, so the
// normal step-completion report runs. `count` increases per click (two in one frame give one report).
#include "platform/engine/Component.h"
#include "platform/engine/Pointer.h"

namespace mk {

class DebugStepFinisher : public Component, public PointerHandler {
  public:
    int count = 1;
    void onClick(const PointerEvent& e) override;
};

} // namespace mk
