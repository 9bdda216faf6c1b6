/*
 * Converts the flat parameter list for the loggers, either one value to text or the whole list to
 * JSON. Both visit the type a value actually holds.
 */
#include "sdk/core/ILogger.h"

#include <nlohmann/json.hpp>

#include "platform/engine/TextFormat.h"

namespace Tarvik {

std::string ILogger::textOf(const ParamValue& value) {
    using namespace mk::TextFormat;
    return std::visit(
        [](const auto& v) -> std::string {
            using V = std::decay_t<decltype(v)>;
            // The flag test must come before the final branch, which would otherwise format a bool
            // as an integer.
            if constexpr (std::is_same_v<V, std::string>)
                return v;
            else if constexpr (std::is_same_v<V, bool>)
                return boolText(v);
            else if constexpr (std::is_same_v<V, float>)
                return floatText(v);
            else if constexpr (std::is_same_v<V, double>)
                return doubleText(v);
            else
                return intText(v);
        },
        value);
}

nlohmann::json ILogger::toJson(const KeyValues& list) {
    nlohmann::json out = nlohmann::json::array();
    // Keys and values stay side by side in one array, so the pair level, 3 gives ["level", 3].
    for (const auto& v : list)
        std::visit([&](const auto& x) { out.push_back(x); }, v);
    return out;
}

} // namespace Tarvik
