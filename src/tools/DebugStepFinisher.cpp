/*
 * Adds count to the current ToolAction's lastStep on each click; without a ToolAction the click
 * does nothing.
 */
#include "tools/DebugStepFinisher.h"

#include "platform/engine/ComponentRegistry.h"
#include "tools/ToolAction.h"

namespace mk {

MK_COMPONENT(DebugStepFinisher, .field("count", &DebugStepFinisher::count));

void DebugStepFinisher::onClick(const PointerEvent&) {
    if (ToolAction::instance) ToolAction::instance->lastStep += count;
}

} // namespace mk
