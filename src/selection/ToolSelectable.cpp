#include "selection/ToolSelectable.h"

#include "level/CallJournal.h"
#include "platform/engine/ComponentRegistry.h"

namespace mk {

MK_COMPONENT(ToolSelectable, );

void ToolSelectable::clearCoverImg() {
    CallJournal::add("ToolSelectable.clearCoverImg");
}

} // namespace mk
