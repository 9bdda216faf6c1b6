#pragma once
// An event kept while the session connection was down: its name and its parameter pairs as text.
#include <string>
#include <utility>
#include <vector>

namespace mk::session {

struct EventCache {
    std::string eventName;
    std::vector<std::pair<std::string, std::string>> parameters;
};

} // namespace mk::session
