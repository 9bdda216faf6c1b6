#pragma once
// Test scenes only: a button that counts finished targets as the tool behaviours do
// (LevelManager.toolProgress.updateTargetCount), `count` times per click.
#include "platform/engine/Component.h"
#include "platform/engine/Pointer.h"

namespace mk {

class DebugTargetCounter : public Component, public PointerHandler {
  public:
    int count = 1;
    void onClick(const PointerEvent& e) override;
};

} // namespace mk
