/*
 * Turns attribution calls into local OutsideEvents records, each with a list of key and value
 * pairs. One flag gates it: until start() gets a non-empty token, tracked events and ad revenue
 * are dropped silently.
 */
#include "platform/services/AttributionService.h"

#include <atomic>

#include <nlohmann/json.hpp>

#include "platform/services/OutsideEvents.h"
#include "platform/storage/Log.h"

namespace mk {
namespace {
// Atomic, so it can be read and set from different threads without a lock.
std::atomic<bool> gStarted{false};

} // namespace

void AttributionService::start(const std::string& appToken, Environment environment, LogLevel) {
    if (appToken.empty()) {
        Log::error("AttributionService: start without an app token; attribution stays off");
        return;
    }
    // An empty token returns before this line and leaves an earlier successful start in force.
    gStarted = true;
    // The token itself is an installation identifier of the maker: not written out.
    OutsideEvents::record(
        {{"service", "attribution"},
         {"name", "start"},
         {"params",
          nlohmann::json::array({nlohmann::json::array(
              {"environment", environment == Environment::Production ? "production" : "sandbox"})})}});
}

bool AttributionService::started() {
    return gStarted;
}

void AttributionService::trackEvent(const Event& event) {
    if (!gStarted) return;
    // An array of pairs, not an object, keeps the order and also a callback key that repeats
    // "token".
    nlohmann::json params = nlohmann::json::array({{"token", event.token}});
    for (const auto& [k, v] : event.callbackParameters)
        params.push_back({k, v});
    // Revenue is optional; its amount and currency are added together or not at all.
    if (event.revenue) {
        params.push_back({"revenue", event.revenue->first});
        params.push_back({"currency", event.revenue->second});
    }
    OutsideEvents::record({{"service", "attribution"}, {"name", "event"}, {"params", params}});
}

void AttributionService::trackAdRevenue(const AdRevenue& r) {
    if (!gStarted) return;
    nlohmann::json params =
        nlohmann::json::array({{"source", r.source}, {"revenue", r.revenue}, {"currency", r.currency}});
    // Empty optional texts are left out instead of being recorded as empty values.
    if (!r.network.empty()) params.push_back({"network", r.network});
    if (!r.unit.empty()) params.push_back({"unit", r.unit});
    if (!r.placement.empty()) params.push_back({"placement", r.placement});
    for (const auto& [k, v] : r.callbackParameters)
        params.push_back({k, v});
    OutsideEvents::record({{"service", "attribution"}, {"name", "ad_revenue"}, {"params", params}});
}

void AttributionService::reset() {
    // Clears only the flag; events already recorded stay, and tracking needs a new start().
    gStarted = false;
}

} // namespace mk
