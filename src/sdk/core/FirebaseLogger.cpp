/*
 * Forwards events to analytics with their numeric types kept, and leaves ad revenue and purchases
 * to other loggers.
 */
#include "sdk/core/FirebaseLogger.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/services/AnalyticsService.h"

namespace Tarvik {

MK_COMPONENT(FirebaseLogger, );

void FirebaseLogger::Log(const std::string& eventName, const KeyValues& parameters) {
    if (parameters.empty() || parameters.size() % 2 != 0) {
        mk::AnalyticsService::logEvent(eventName);
        return;
    }
    std::vector<mk::AnalyticsService::Parameter> params;
    for (size_t i = 0; i + 1 < parameters.size(); i += 2) {
        mk::AnalyticsService::Parameter p;
        p.name = ILogger::textOf(parameters[i]);
        const ParamValue& v = parameters[i + 1];
        // Numbers are widened to the two numeric types used here: an int32_t 7 becomes an int64_t
        // 7 and a float becomes a double. What remains, such as flags and strings, goes as text,
        // so true is sent as "True".
        if (auto* a = std::get_if<int32_t>(&v))
            p.value = int64_t{*a};
        else if (auto* b = std::get_if<int64_t>(&v))
            p.value = *b;
        else if (auto* f = std::get_if<float>(&v))
            p.value = double{*f};
        else if (auto* d = std::get_if<double>(&v))
            p.value = *d;
        else
            p.value = ILogger::textOf(v);
        params.push_back(std::move(p));
    }
    mk::AnalyticsService::logEvent(eventName, params);
}

} // namespace Tarvik
