/*
 * Registers a receiver's declared handlers with EventManager and remembers the accepted ones, so
 * clearing removes just those.
 */
#include "common/EventComponent.h"

namespace mk {

EventComponent::~EventComponent() {
    ClearEvents();
}

std::vector<std::pair<EventAttribute, EventHandler>> EventComponent::GetMethodsWithAttribute() {
    Handlers h;
    declareEvents(h);
    return h.list();
}

void EventComponent::LoadEvents() {
    if (loaded_) return;
    // Stays set after ClearEvents, so a later LoadEvents does not register again.
    loaded_ = true;
    for (auto& [attribute, handler] : GetMethodsWithAttribute()) {
        // A refused second handler for a name is not recorded, leaving the map equal to what the
        // bus holds.
        if (EventManager::AddEvent(attribute.messageName, this, handler))
            eventDicInThis_.emplace(attribute.messageName, handler);
    }
}

void EventComponent::ClearEvents() {
    for (const auto& [name, handler] : eventDicInThis_)
        EventManager::RemoveEvent(name, this);
    eventDicInThis_.clear();
}

int EventComponent::PushEvent(const BaseEvent& baseEvent) {
    return EventManager::PushEvent(baseEvent.messageName(), EventArgs{std::any(&baseEvent)});
}

} // namespace mk
