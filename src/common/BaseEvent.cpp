/*
 * Looks up an event's name and log flag by its runtime type on first request and caches both in
 * the object.
 */
#include "common/BaseEvent.h"

#include <typeinfo>

#include "common/EventAttribute.h"

namespace mk {

void BaseEvent::resolve() const {
    if (resolved_) return;
    // Set before the lookup, so a class without an annotation is not searched for again.
    resolved_ = true;
    if (const EventAttribute* a = EventAttribute::of(typeid(*this))) {
        messageName_ = a->messageName;
        log_ = a->log;
    }
}

const std::string& BaseEvent::messageName() const {
    resolve();
    return messageName_;
}

bool BaseEvent::log() const {
    resolve();
    return log_;
}

} // namespace mk
