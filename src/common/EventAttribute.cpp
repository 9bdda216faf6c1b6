/*
 * Finds the event name registered for an event class.
 */
#include "common/EventAttribute.h"

namespace mk {

const EventAttribute* EventAttribute::of(std::type_index type) {
    return ClassAnnotations<EventAttribute>::first(type);
}

} // namespace mk
