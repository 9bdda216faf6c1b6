/*
 * Schedules its object's destruction once; the armed flag keeps later enables from scheduling it
 * again.
 */
#include "ui/SelfDestroy.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"

namespace mk {

MK_COMPONENT(SelfDestroy, .field("time", &SelfDestroy::time));

void SelfDestroy::onEnable() {
    if (armed_) return;
    armed_ = true;
    engine().destroy(&owner(), time);
}

} // namespace mk
