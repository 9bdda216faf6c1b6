/*
 * Returns a fixed JSON object with ok false and an error text, whatever the request holds.
 */
#include "platform/DriverPrefs.h"

namespace mk {
nlohmann::json driverPrefs(const nlohmann::json&) {
    return {{"ok", false}, {"error", "the preference store is not built in yet"}};
}
} // namespace mk
