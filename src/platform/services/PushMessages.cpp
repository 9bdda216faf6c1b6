/*
 * Passes tokens and messages through two process-wide signals, to which subscribe() connects
 * callbacks and the deliver functions emit; neither value is stored here for later subscribers.
 */
#include "platform/services/PushMessages.h"

#include <nlohmann/json.hpp>

#include "platform/services/OutsideEvents.h"

namespace mk {
namespace {
struct Subs {
    Signal<const std::string&> tokens{"PushMessages.token"}, messages{"PushMessages.message"};
};
Subs& subs() {
    static Subs s;
    return s;
}
} // namespace

PushMessages::Subscription PushMessages::subscribe(std::function<void(const std::string&)> onToken,
                                                   std::function<void(const std::string&)> onMessage) {
    Subscription sub;
    // Either callback may be empty; its connection is then left default-made. The caller must hold
    // on to the returned subscription, because dropping it ends the connections.
    if (onToken) sub.token = subs().tokens.connect(std::move(onToken));
    if (onMessage) sub.message = subs().messages.connect(std::move(onMessage));
    OutsideEvents::record({{"service", "push"}, {"name", "subscribe"}, {"params", nlohmann::json::array()}});
    return sub;
}

void PushMessages::deliverToken(const std::string& token) {
    subs().tokens.emit(token);
}

void PushMessages::deliverMessage(const std::string& from) {
    subs().messages.emit(from);
}

void PushMessages::reset() {
    subs().tokens.clear();
    subs().messages.clear();
}

} // namespace mk
