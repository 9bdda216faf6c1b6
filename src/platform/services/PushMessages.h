#pragma once
// Push messages, a local stand-in: subscribers hear a registration token and received messages.
// Nothing arrives on the desktop by itself; deliverToken/deliverMessage feed them (tests, driver).
// Subscriptions are recorded in OutsideEvents as {"service":"push","name":"subscribe","params":[]}.
#include <functional>
#include <string>

namespace mk {

class PushMessages {
  public:
    static void subscribe(std::function<void(const std::string& token)> onToken,
                          std::function<void(const std::string& from)> onMessage);
    static void deliverToken(const std::string& token);
    static void deliverMessage(const std::string& from);
    static void reset();
};

} // namespace mk
