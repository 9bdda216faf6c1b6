/*
 * Translates SDK calls into attribution events. Log and LogIAP look up a token in eventToTokens
 * and send nothing when the name is not mapped, while ad revenue needs no token and goes out each
 * time. Extra parameters become callback parameters in text form through addPairs.
 */
#include "sdk/core/AdjustLogger.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/services/AttributionService.h"

namespace Tarvik {

MK_COMPONENT(AdjustLogger,
             .custom("eventToTokens", [](AdjustLogger& l, const nlohmann::json& j, mk::FieldContext& ctx) {
                 if (!j.is_object()) ctx.fail("expected an object of event name -> token");
                 for (auto it = j.begin(); it != j.end(); ++it) {
                     if (!it.value().is_string()) ctx.fail("token of \"" + it.key() + "\" must be a string");
                     l.eventToTokens[it.key()] = it.value().get<std::string>();
                 }
             }));

mk::Ref<AdjustLogger> AdjustLogger::Instance;

void AdjustLogger::awake() {
    // The first component to wake keeps the role; a later one does not replace it while the
    // reference is still valid.
    if (!Instance) Instance = this;
}

namespace {
template <class T> void addPairs(T& target, const KeyValues& list) {
    // An odd count leaves a key without a value, so the whole list is dropped rather than sent in
    // part. The event itself still goes out.
    if (list.empty() || list.size() % 2 != 0) return;
    for (size_t i = 0; i + 1 < list.size(); i += 2)
        target.addCallbackParameter(ILogger::textOf(list[i]), ILogger::textOf(list[i + 1]));
}
} // namespace

void AdjustLogger::Log(const std::string& eventName, const KeyValues& parameters) {
    auto it = eventToTokens.find(eventName);
    if (it == eventToTokens.end()) return;
    mk::AttributionService::Event e;
    e.token = it->second;
    addPairs(e, parameters);
    mk::AttributionService::trackEvent(e);
}

void AdjustLogger::LogAdRevenue(const std::string& source, double revenue, const std::string& currencyCode,
                                const KeyValues& otherParameters) {
    mk::AttributionService::AdRevenue r;
    r.source = source;
    r.revenue = revenue;
    r.currency = currencyCode;
    addPairs(r, otherParameters);
    mk::AttributionService::trackAdRevenue(r);
}

// Purchases share the one token mapped to IN_APP_PURCHASE, and product_id tells them apart. The
// receipt is not forwarded.
void AdjustLogger::LogIAP(const std::string& productId, double revenue, const std::string& currencyCode,
                          const std::string&, const KeyValues& otherParameters) {
    auto it = eventToTokens.find(IN_APP_PURCHASE);
    if (it == eventToTokens.end()) return;
    mk::AttributionService::Event e;
    e.token = it->second;
    e.addCallbackParameter("product_id", productId);
    addPairs(e, otherParameters);
    e.setRevenue(revenue, currencyCode);
    mk::AttributionService::trackEvent(e);
}

} // namespace Tarvik
