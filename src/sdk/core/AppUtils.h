#pragma once
// Wall-clock time as the SDK reads it (the engine's clock: simulated in the driver).
#include <cstdint>

namespace Tarvik {

class AppUtils {
  public:
    // Milliseconds since 1970-01-01 00:00:00 UTC.
    static int64_t CurrentTimeMiliseconds();
    // CurrentTimeMiliseconds() / 1000 (integer division).
    static int64_t CurrentTimeSeconds();
};

} // namespace Tarvik
