#pragma once
// Device vibration. The desktop has no vibration motor: each request is recorded (with its kind) and
// written to the debug log, so tests and the driver can see what the game asked for.
#include <vector>

namespace mk {

class Vibration {
  public:
    enum class Kind { Short, MediumHaptic };

    static void request(Kind kind);
    // Requests since the last clear, oldest first.
    static std::vector<Kind> requests();
    static void clear();
};

} // namespace mk
