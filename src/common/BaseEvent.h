#pragma once
// Base of typed events. The event name and log flag come from the EventAttribute annotation of the
// concrete class; a class without one has an empty name and log false.
#include <string>

namespace mk {

class BaseEvent {
  public:
    BaseEvent() = default;
    BaseEvent(const BaseEvent&) = default;
    BaseEvent& operator=(const BaseEvent&) = default;
    virtual ~BaseEvent() = default;

    // From the concrete class's annotation (looked up once, on first use after construction).
    const std::string& messageName() const;
    bool log() const;

  private:
    void resolve() const;
    mutable bool resolved_ = false;
    mutable std::string messageName_;
    mutable bool log_ = false;
};

} // namespace mk
