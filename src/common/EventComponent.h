#pragma once
// Base of components that receive bus events. A receiver class lists its handlers by overriding
// declareEvents():
//
//   class Hud : public EventComponent {
//       void declareEvents(Handlers& h) override {
//           h.on(EventAttribute("LevelDone", false), &Hud::onLevelDone);   // void onLevelDone(const
//           LevelDoneEvent&) h.on(EventAttribute("Coins", false), &Hud::onCoins);           // void
//           onCoins(int, const std::string&)
//       }
//   };
//
// The handlers are registered on creation (awake: LoadEvents) and removed on destruction
// (onDestroy and the destructor: ClearEvents). Subclasses that override awake or onDestroy call the
// base. Handler parameters are taken by value or const reference; an argument fits a parameter of
// type V when it holds a V, or (V a BaseEvent subclass) a `const BaseEvent*` to a V, or (V std::string)
// a const char*.
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "common/BaseEvent.h"
#include "common/ClassName.h"
#include "common/EventAttribute.h"
#include "common/EventManager.h"
#include "platform/engine/Component.h"

namespace mk {

class EventComponent : public Component {
  public:
    EventComponent() = default;
    EventComponent(const EventComponent& other) : Component(other) {} // a copy registers itself anew
    ~EventComponent() override;

    // The handler table a receiver class declares.
    class Handlers {
      public:
        template <class D, class... A>
        Handlers& on(EventAttribute attribute, void (D::*fn)(A...), std::string operation = {});
        const std::vector<std::pair<EventAttribute, EventHandler>>& list() const { return list_; }

      private:
        std::vector<std::pair<EventAttribute, EventHandler>> list_;
    };

    void awake() override { LoadEvents(); }
    void onDestroy() override { ClearEvents(); }

    // Registers every declared handler with the bus (once; a second call does nothing).
    void LoadEvents();
    // Unregisters this receiver from every name it listens to.
    void ClearEvents();
    // Publishes through EventManager::PushEvent(baseEvent.messageName(), {&baseEvent}).
    int PushEvent(const BaseEvent& baseEvent);

    // The declared handler operations with their annotations, in declaration order.
    std::vector<std::pair<EventAttribute, EventHandler>> GetMethodsWithAttribute();
    // Event name -> handler operation of this receiver (filled by LoadEvents).
    const std::map<std::string, EventHandler>& eventDicInThis() const { return eventDicInThis_; }

  protected:
    virtual void declareEvents(Handlers& /*handlers*/) {}

  private:
    template <class A> struct Arg {
        using V = std::remove_cvref_t<A>;
        static_assert(!std::is_reference_v<A> || std::is_const_v<std::remove_reference_t<A>>,
                      "event handler parameters are taken by value or const reference");
        static const V* from(const std::any& a, std::optional<V>& hold) {
            if constexpr (std::is_base_of_v<BaseEvent, V>) {
                if (auto p = std::any_cast<const BaseEvent*>(&a)) return dynamic_cast<const V*>(*p);
            }
            if (auto p = std::any_cast<V>(&a)) return p;
            if constexpr (std::is_same_v<V, std::string>) {
                if (auto p = std::any_cast<const char*>(&a)) {
                    hold.emplace(*p ? *p : "");
                    return &*hold;
                }
            }
            return nullptr;
        }
    };

    template <class D, class... A, size_t... I>
    static void call(D& self, void (D::*fn)(A...), const EventArgs& args, std::index_sequence<I...>) {
        [[maybe_unused]] std::tuple<std::optional<typename Arg<A>::V>...> holds;
        std::tuple<const typename Arg<A>::V*...> ptrs{Arg<A>::from(args[I], std::get<I>(holds))...};
        [[maybe_unused]] size_t bad = sizeof...(A);
        ((bad == sizeof...(A) && std::get<I>(ptrs) == nullptr ? (void)(bad = I) : (void)0), ...);
        if (bad != sizeof...(A))
            throw EventArgumentError("argument " + std::to_string(bad + 1) + " has the wrong type");
        (self.*fn)(*std::get<I>(ptrs)...);
    }

    bool loaded_ = false;
    std::map<std::string, EventHandler> eventDicInThis_;
};

template <class D, class... A>
EventComponent::Handlers& EventComponent::Handlers::on(EventAttribute attribute, void (D::*fn)(A...),
                                                       std::string operation) {
    static_assert(std::is_base_of_v<EventComponent, D>, "handlers belong to an EventComponent");
    if (operation.empty())
        operation = ClassName::of(typeid(D)) + " handler of \"" + attribute.messageName + "\"";
    EventHandler h{operation, [fn](EventComponent& receiver, const EventArgs& args) {
                       D* self = dynamic_cast<D*>(&receiver);
                       if (!self) throw EventArgumentError("receiver is not of the handler's class");
                       if (args.size() != sizeof...(A))
                           throw EventArgumentError("expects " + std::to_string(sizeof...(A)) +
                                                    " argument(s), got " + std::to_string(args.size()));
                       call<D, A...>(*self, fn, args, std::index_sequence_for<A...>{});
                   }};
    list_.emplace_back(std::move(attribute), std::move(h));
    return *this;
}

} // namespace mk
