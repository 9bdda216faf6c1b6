#pragma once
// The event annotation: an event name and a diagnostics flag. It marks
//  - an event class (a BaseEvent subclass), by registration beside the class:
//        MK_ANNOTATE(LevelDoneEvent, EventAttribute("LevelDone", true));
//  - a handler operation of a receiver, in the receiver's handler table (EventComponent::declareEvents):
//        handlers.on(EventAttribute("LevelDone", false), &Hud::onLevelDone);
#include <string>
#include <typeindex>

#include "common/ClassAnnotations.h"

namespace mk {

class EventAttribute {
  public:
    EventAttribute(std::string messageName, bool log) : messageName(std::move(messageName)), log(log) {}

    std::string messageName;
    bool log = false; // carried for diagnostics

    // The first annotation on an event class, or null.
    static const EventAttribute* of(std::type_index type);
};

} // namespace mk
