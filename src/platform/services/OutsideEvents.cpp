/*
 * Keeps the events in memory and, if a path is set, appends each to a file, with one mutex
 * guarding both so that their order agrees.
 */
#include "platform/services/OutsideEvents.h"

#include <fstream>

namespace mk {
namespace {
struct State {
    std::mutex mutex;
    std::vector<nlohmann::json> events;
    std::string file;
};
State& state() {
    static State s;
    return s;
}
} // namespace

void OutsideEvents::record(nlohmann::json event) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (!s.file.empty()) {
        std::ofstream out(s.file, std::ios::app);
        // Invalid UTF-8 is replaced, since dump() would otherwise throw. This must come before the
        // move below empties the event.
        out << event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    }
    s.events.push_back(std::move(event));
}

std::vector<nlohmann::json> OutsideEvents::all() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    // Returns a copy, which the caller can read without the lock.
    return s.events;
}

void OutsideEvents::clear() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.events.clear();
}

void OutsideEvents::setFile(const std::string& path) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.file = path;
}

} // namespace mk
