/*
 * Holds the parts of record loading that don't depend on the record type, turning parse and
 * conversion failures into AntiCheatPrefError with the prefixed key.
 */
#include "common/DataBase.h"

#include "platform/engine/JsonReader.h"

namespace mk::detail {

nlohmann::json parseRecordText(const std::string& pref, const std::string& text) {
    // The reason names the place and the fault, never the stored text.
    JsonReadError error;
    std::optional<nlohmann::json> j = JsonReader::parse(text, error);
    if (!j)
        throw AntiCheatPrefError("DataBase: record \"" + std::string(AntiCheatPref::prefix) + pref +
                                 "\" is not valid JSON (byte " + std::to_string(error.byte) + ")");
    return std::move(*j);
}

// Only JSON exceptions are translated; others pass through. A throw can leave the target half
// filled, so DataBase::Init fills a separate record first.
void fillRecord(const std::string& pref, const std::function<void()>& fill) {
    try {
        fill();
    } catch (const nlohmann::json::exception& e) {
        throw AntiCheatPrefError("DataBase: record \"" + std::string(AntiCheatPref::prefix) + pref +
                                 "\" does not fit its class: " + e.what());
    }
}

} // namespace mk::detail
