#pragma once
// The remotely configured values the menu reads, filled at launch (scenes/ServiceLinks) from the SDK's
// remote configuration. Unset, they read as empty (no service).
#include <functional>
#include <string>

namespace mk {

struct RemoteValues {
    static std::function<std::string()> levelOrder;       // gallery order, names separated by ","
    static std::function<std::string()> appVersionString; // newest version announced, e.g. "1.6"

    static std::string getLevelOrder();
    static std::string getAppVersionString();
    static void reset();
};

} // namespace mk
