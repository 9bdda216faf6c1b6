#pragma once
// Sends SDK events to the analytics service.
#include "platform/engine/Component.h"
#include "sdk/core/ILogger.h"

namespace Tarvik {

class FirebaseLogger : public mk::Component, public ILogger {
  public:
    // Pairs become typed parameters (integers, floating numbers, else text); an empty or odd-length
    // list sends the event without parameters.
    void Log(const std::string& eventName, const KeyValues& parameters) override;
    void LogAdRevenue(const std::string&, double, const std::string&, const KeyValues&) override {}
    void LogIAP(const std::string&, double, const std::string&, const std::string&,
                const KeyValues&) override {}
};

} // namespace Tarvik
