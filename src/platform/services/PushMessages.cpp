#include "platform/services/PushMessages.h"

#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/services/OutsideEvents.h"

namespace mk {
namespace {
struct Subs {
    std::vector<std::function<void(const std::string&)>> tokens, messages;
};
Subs& subs() {
    static Subs s;
    return s;
}
} // namespace

void PushMessages::subscribe(std::function<void(const std::string&)> onToken,
                             std::function<void(const std::string&)> onMessage) {
    if (onToken) subs().tokens.push_back(std::move(onToken));
    if (onMessage) subs().messages.push_back(std::move(onMessage));
    OutsideEvents::record({{"service", "push"}, {"name", "subscribe"}, {"params", nlohmann::json::array()}});
}

void PushMessages::deliverToken(const std::string& token) {
    auto list = subs().tokens;
    for (auto& fn : list)
        Engine::guard("PushMessages.token", [&] { fn(token); });
}

void PushMessages::deliverMessage(const std::string& from) {
    auto list = subs().messages;
    for (auto& fn : list)
        Engine::guard("PushMessages.message", [&] { fn(from); });
}

void PushMessages::reset() {
    subs() = Subs{};
}

} // namespace mk
