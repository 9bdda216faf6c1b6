/*
 * Passes events, ad revenue and purchases on to a list of loggers. awake() claims the single
 * instance, keeps its object across scene changes and collects the components beside it that
 * implement ILogger. Each send asks live() for the loggers still usable and calls each inside its
 * own engine guard.
 */
#include "sdk/core/TarvikLogger.h"

#include <nlohmann/json.hpp>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/storage/Log.h"

namespace Tarvik {

MK_COMPONENT(TarvikLogger, .order(-900));

mk::SingleInstance<TarvikLogger> TarvikLogger::Instance;

void TarvikLogger::awake() {
    if (!Instance.claim(this)) return; // a second one destroys its own object
    engine().dontDestroyOnLoad(&owner());
    for (const auto& c : owner().components())
        if (auto* l = dynamic_cast<ILogger*>(c.get())) AddLogger(l);
}

void TarvikLogger::onDestroy() {
    Instance.release(this);
}

void TarvikLogger::AddLogger(ILogger* logger) {
    if (!logger) return;
    // The cast finds out whether the logger is also a component. isComponent has to be stored,
    // because an empty reference alone could mean either "never a component" or "component
    // destroyed".
    auto* comp = dynamic_cast<mk::Component*>(logger);
    loggers.push_back({logger, mk::Ref<mk::Component>(comp), comp != nullptr});
}

std::vector<ILogger*> TarvikLogger::live() {
    std::vector<ILogger*> out;
    for (const auto& e : loggers)
        if (!e.isComponent || e.owner) out.push_back(e.logger);
    return out;
}

void TarvikLogger::Log(const std::string& eventName, const KeyValues& parameters) {
    mk::Log::debug("TarvikLogger: eventName=" + eventName + ", params=" + ILogger::toJson(parameters).dump());
    // The loop runs over a copy, so a logger added during a call cannot invalidate it and first
    // receives the next event.
    for (ILogger* l : live())
        mk::Engine::guard("TarvikLogger.Log", [&] { l->Log(eventName, parameters); });
}

void TarvikLogger::LogAdRevenue(const std::string& source, double revenue, const std::string& currencyCode,
                                const KeyValues& otherParameters) {
    for (ILogger* l : live())
        mk::Engine::guard("TarvikLogger.LogAdRevenue",
                          [&] { l->LogAdRevenue(source, revenue, currencyCode, otherParameters); });
}

void TarvikLogger::LogIAP(const std::string& productId, double revenue, const std::string& currencyCode,
                          const std::string& receipt, const KeyValues& otherParameters) {
    for (ILogger* l : live())
        mk::Engine::guard("TarvikLogger.LogIAP",
                          [&] { l->LogIAP(productId, revenue, currencyCode, receipt, otherParameters); });
}

} // namespace Tarvik
