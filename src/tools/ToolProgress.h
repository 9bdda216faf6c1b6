#pragma once
// Counts the finished targets of the current step for the HUD's progress bar. It only feeds the bar;
// whether the step is finished is ToolAction.lastStep's business.
#include "platform/engine/Component.h"

namespace mk {

class ToolProgress : public Component {
  public:
    // Targets finished in the current step.
    float value = 0;
    // Targets of the current step; kept for percentage bars only.
    float maxTargetCount = 0;

    // Starts the step's counting: a percentage bar (or none) gets the maximum 1 and keeps maxValue
    // for the fraction, a count bar gets maxValue itself.
    void setMaxToolProgress(float maxValue);
    // One more target finished: the bar gets the fraction (percentage) or the count.
    void updateTargetCount();
};

} // namespace mk
