#pragma once
// Sends mapped SDK events, ad revenue and purchases to the attribution service.
#include <map>
#include <string>

#include "platform/engine/Component.h"
#include "sdk/core/ILogger.h"

namespace Tarvik {

class AdjustLogger : public mk::Component, public ILogger {
  public:
    static constexpr const char* IN_APP_PURCHASE = "in_app_purchase";
    static mk::Ref<AdjustLogger> Instance;

    // Event name -> attribution event token (authored; a JSON object in the scene).
    std::map<std::string, std::string> eventToTokens;

    void awake() override;
    void Log(const std::string& eventName, const KeyValues& parameters) override;
    void LogAdRevenue(const std::string& source, double revenue, const std::string& currencyCode,
                      const KeyValues& otherParameters) override;
    void LogIAP(const std::string& productId, double revenue, const std::string& currencyCode,
                const std::string& receipt, const KeyValues& otherParameters) override;
};

} // namespace Tarvik
