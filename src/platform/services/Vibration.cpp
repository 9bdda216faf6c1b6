/*
 * Keeps one process-wide, mutex-guarded list that grows until clear(), and hands readers a copy,
 * which later requests do not alter.
 */
#include "platform/services/Vibration.h"

#include <mutex>

#include "platform/storage/Log.h"

namespace mk {

namespace {
std::mutex g_mutex;
std::vector<Vibration::Kind> g_requests;
} // namespace

void Vibration::request(Kind kind) {
    {
        // The inner scope frees the mutex before the log call.
        std::lock_guard lock(g_mutex);
        g_requests.push_back(kind);
    }
    Log::debug(kind == Kind::Short ? "Vibration: short" : "Vibration: medium haptic");
}

std::vector<Vibration::Kind> Vibration::requests() {
    std::lock_guard lock(g_mutex);
    return g_requests;
}

void Vibration::clear() {
    std::lock_guard lock(g_mutex);
    g_requests.clear();
}

} // namespace mk
