#pragma once
// What every analytics sink of the SDK implements, and the key-value list that carries event
// parameters: one flat list alternating key and value (key 1, value 1, key 2, value 2, ...).
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/services/KeyValues.h"

namespace Tarvik {

// The same list type the game uses (platform/services/KeyValues.h).
using mk::KeyValues;
using mk::ParamValue;

class ILogger {
  public:
    virtual ~ILogger() = default;
    virtual void Log(const std::string& eventName, const KeyValues& parameters) = 0;
    virtual void LogAdRevenue(const std::string& source, double revenue, const std::string& currencyCode,
                              const KeyValues& otherParameters) = 0;
    virtual void LogIAP(const std::string& productId, double revenue, const std::string& currencyCode,
                        const std::string& receipt, const KeyValues& otherParameters) = 0;

    // The value's text form: numbers in invariant text, flags "True" / "False".
    static std::string textOf(const ParamValue& value);
    // The list as a JSON array (numbers as numbers, flags as booleans).
    static nlohmann::json toJson(const KeyValues& list);
};

} // namespace Tarvik
