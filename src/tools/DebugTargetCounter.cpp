/*
 * Reports count finished targets per click, one updateTargetCount call for each, and does nothing
 * while the level or its toolProgress is missing.
 */
#include "tools/DebugTargetCounter.h"

#include "level/LevelManager.h"
#include "platform/engine/ComponentRegistry.h"
#include "tools/ToolProgress.h"

namespace mk {

MK_COMPONENT(DebugTargetCounter, .field("count", &DebugTargetCounter::count));

void DebugTargetCounter::onClick(const PointerEvent&) {
    auto* lm = LevelManager::instance.get();
    if (!lm || !lm->toolProgress) return;
    for (int i = 0; i < count; ++i)
        lm->toolProgress->updateTargetCount();
}

} // namespace mk
