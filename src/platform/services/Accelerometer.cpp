/*
 * Keeps one acceleration vector behind a mutex, so a reader never sees a half-written value from
 * another thread.
 */
#include "platform/services/Accelerometer.h"

#include <mutex>

namespace mk {

namespace {
std::mutex g_mutex;
Vec3 g_value{0, 0, 0};
} // namespace

Vec3 Accelerometer::acceleration() {
    std::lock_guard lock(g_mutex);
    return g_value;
}

void Accelerometer::set(Vec3 value) {
    std::lock_guard lock(g_mutex);
    g_value = value;
}

} // namespace mk
