/*
 * Takes the time from the engine's wall clock while an engine exists and from the system clock
 * otherwise, so callers need no engine.
 */
#include "sdk/core/AppUtils.h"

#include <chrono>

#include "platform/engine/Engine.h"

namespace Tarvik {

int64_t AppUtils::CurrentTimeMiliseconds() {
    if (mk::Engine* e = mk::Engine::currentOrNull()) return e->wallClockMs();
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

int64_t AppUtils::CurrentTimeSeconds() {
    return CurrentTimeMiliseconds() / 1000;
}

} // namespace Tarvik
