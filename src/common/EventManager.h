#pragma once
// The process-wide publish/subscribe bus keyed by event name.
//
// Receivers are EventComponents; each declares which operation handles which event name and is
// registered on creation and unregistered on destruction (see EventComponent.h). Senders publish a
// typed event (its class's EventAttribute names it) or a name with a list of argument values.
//
// Delivery runs over a copy of the receivers listed when publishing starts, so handlers may register
// or unregister receivers meanwhile. Receivers are held by generation-checked handles: one whose
// destruction is pending is still called in that delivery; one whose memory is already gone is
// skipped. A handler whose parameters do not match the arguments, or that throws, is reported in the
// log with the event name and the handler; the delivery goes on with the next receiver.
// Main thread only.
#include <any>
#include <cstddef>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/engine/Object.h"

namespace mk {

class BaseEvent;
class EventComponent;

// Handler arguments. A typed event travels as `const BaseEvent*`; text may be std::string or const char*.
using EventArgs = std::vector<std::any>;

class EventArgumentError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct EventHandler {
    std::string operation; // readable name for messages
    // Runs the operation on the receiver; throws EventArgumentError when the arguments do not fit.
    std::function<void(EventComponent&, const EventArgs&)> call;
};

class EventManager {
  public:
    static constexpr const char* TAG = "EventManager";

    // Fills the event-name -> class map from the annotated event classes. A second class with an
    // already listed name is reported in the log and left out.
    static void Init();

    // Registers `parent` as a receiver of `eventName`. A receiver already listed for that name is
    // reported in the log and kept with its first handler (false).
    static bool AddEvent(const std::string& eventName, EventComponent* parent, EventHandler handler);
    // Unregisters `parent` from `eventName`; unknown names and receivers are ignored.
    static void RemoveEvent(const std::string& eventName, const EventComponent* parent);

    // Publishes baseEvent.messageName() with the one argument &baseEvent. Returns the number of
    // handlers that ran to the end.
    static int PushEvent(const BaseEvent& baseEvent);
    // Publishes `eventName` with `datas` as the handler arguments. Returns the number of handlers that
    // ran to the end; a name nobody listens to does nothing.
    static int PushEvent(const std::string& eventName, const EventArgs& datas);

    static const std::map<std::string, std::type_index>& eventMap();
    // Receivers listed for a name (live or not yet swept).
    static size_t receiverCount(const std::string& eventName);
    // Drops every registration and the event map (tests).
    static void clear();

  private:
    struct Entry {
        uint64_t id;
        Ref<EventComponent> receiver;
        EventHandler handler;
    };
    static std::map<std::string, std::vector<Entry>>& allEventDic();
    static std::map<std::string, std::type_index>& eventMapRef();
    static uint64_t idOf(const Object& o);
};

} // namespace mk
