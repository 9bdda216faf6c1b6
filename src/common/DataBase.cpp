#include "common/DataBase.h"

namespace mk::detail {

nlohmann::json parseRecordText(const std::string& pref, const std::string& text) {
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded())
        throw AntiCheatPrefError("DataBase: record \"" + std::string(AntiCheatPref::prefix) + pref +
                                 "\" is not valid JSON");
    return j;
}

void fillRecord(const std::string& pref, const std::function<void()>& fill) {
    try {
        fill();
    } catch (const nlohmann::json::exception& e) {
        throw AntiCheatPrefError("DataBase: record \"" + std::string(AntiCheatPref::prefix) + pref +
                                 "\" does not fit its class: " + e.what());
    }
}

} // namespace mk::detail
