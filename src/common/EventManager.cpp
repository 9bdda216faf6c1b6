/*
 * Keeps the receivers listed under each event name and calls them synchronously when that name is
 * published. Typed events are reduced to their name plus one pointer argument, so both forms of
 * PushEvent share one delivery loop. The name-to-class map filled by Init serves lookup and clash
 * reports; delivery does not consult it.
 */
#include "common/EventManager.h"

#include "common/BaseEvent.h"
#include "common/ClassName.h"
#include "common/EventAttribute.h"
#include "common/EventComponent.h"
#include "platform/engine/Engine.h"
#include "platform/storage/Log.h"

namespace mk {

std::map<std::string, std::vector<EventManager::Entry>>& EventManager::allEventDic() {
    static std::map<std::string, std::vector<Entry>> m;
    return m;
}

std::map<std::string, std::type_index>& EventManager::eventMapRef() {
    static std::map<std::string, std::type_index> m;
    return m;
}

const std::map<std::string, std::type_index>& EventManager::eventMap() {
    return eventMapRef();
}

// Slot in the high half, generation in the low: slot 3, generation 2 gives 0x0000000300000002. An
// object reusing a slot under a new generation therefore gets a different id.
uint64_t EventManager::idOf(const Object& o) {
    return (uint64_t(o.slot()) << 32) | o.generation();
}

void EventManager::Init() {
    auto& map = eventMapRef();
    for (const auto& [type, attributes] : ClassAnnotations<EventAttribute>::all()) {
        for (const EventAttribute& a : attributes) {
            // emplace keeps the first class listed for a name. Classes arrive in type order, so
            // registration order does not decide the winner. Running Init again, or repeating a
            // name on one class, finds an equal type and logs nothing.
            auto [it, added] = map.emplace(a.messageName, type);
            if (!added && it->second != type)
                Log::error(std::string(TAG) + ": event \"" + a.messageName + "\" of " +
                           ClassName::full(type) + " is already used by " + ClassName::full(it->second) +
                           "; left out");
        }
    }
}

bool EventManager::AddEvent(const std::string& eventName, EventComponent* parent, EventHandler handler) {
    if (!parent) return false;
    // Creates the list on first use; it remains, possibly empty, after receivers leave.
    auto& list = allEventDic()[eventName];
    uint64_t id = idOf(*parent);
    for (const Entry& e : list) {
        if (e.id == id) {
            Log::error(std::string(TAG) + ": " + handler.operation + " is a second handler of \"" +
                       eventName + "\" on the same receiver; the first one (" + e.handler.operation +
                       ") stays");
            return false;
        }
    }
    list.push_back(Entry{id, Ref<EventComponent>(parent), std::move(handler)});
    return true;
}

void EventManager::RemoveEvent(const std::string& eventName, const EventComponent* parent) {
    if (!parent) return;
    auto& dic = allEventDic();
    auto it = dic.find(eventName);
    if (it == dic.end()) return;
    uint64_t id = idOf(*parent);
    // Matches by id, so the Ref need not be resolved while the receiver is being destroyed.
    std::erase_if(it->second, [id](const Entry& e) { return e.id == id; });
}

int EventManager::PushEvent(const BaseEvent& baseEvent) {
    // The argument is a pointer to the caller's event, valid only during this call; a handler that
    // needs the data later must copy it.
    return PushEvent(baseEvent.messageName(), EventArgs{std::any(&baseEvent)});
}

int EventManager::PushEvent(const std::string& eventName, const EventArgs& datas) {
    auto& dic = allEventDic();
    auto it = dic.find(eventName);
    if (it == dic.end()) return 0;
    // A copy: handlers may add or remove receivers while this event is delivered.
    std::vector<Entry> copy = it->second;
    int delivered = 0;
    for (const Entry& e : copy) {
        EventComponent* receiver = e.receiver.get();
        if (!receiver) continue; // its memory is gone; nothing to call
        // The guard keeps a throwing handler from stopping the loop. With three receivers, one
        // throwing and one already gone, the result is 1.
        bool ok = Engine::guard(std::string(TAG) + ": \"" + eventName + "\" to " + e.handler.operation,
                                [&] { e.handler.call(*receiver, datas); });
        if (ok) ++delivered;
    }
    return delivered;
}

size_t EventManager::receiverCount(const std::string& eventName) {
    auto& dic = allEventDic();
    auto it = dic.find(eventName);
    return it == dic.end() ? 0 : it->second.size();
}

void EventManager::clear() {
    allEventDic().clear();
    eventMapRef().clear();
}

} // namespace mk
