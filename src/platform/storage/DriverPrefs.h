#pragma once
// The driver's prefs.get / prefs.set commands over the preference store.
#include <nlohmann/json.hpp>

namespace mk {
nlohmann::json driverPrefs(const nlohmann::json& command);
}
