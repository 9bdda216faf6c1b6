#pragma once
// The application's own facts: its version text ("1.0", from the build).
#include <string>

namespace mk {

struct AppInfo {
    static std::string version();
};

} // namespace mk
