#pragma once
// Push messages, a local stand-in: subscribers hear a registration token and received messages.
// Nothing arrives on the desktop by itself; deliverToken/deliverMessage feed them (tests, driver).
// Subscriptions are recorded in OutsideEvents as {"service":"push","name":"subscribe","params":[]}.
#include <string>
#include <utility>

#include "platform/engine/Signal.h"

namespace mk {

class PushMessages {
  public:
    // The connections to the token and the message callbacks; each releases itself when it goes.
    struct Subscription {
        Connection token, message;
    };
    [[nodiscard]] static Subscription subscribe(std::function<void(const std::string& token)> onToken,
                                                std::function<void(const std::string& from)> onMessage);
    static void deliverToken(const std::string& token);
    static void deliverMessage(const std::string& from);
    static void reset();
};

} // namespace mk
