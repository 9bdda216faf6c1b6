#pragma once
// Device acceleration in g. The desktop has no sensor: the value is (0, 0, 0) until something (a
// test, the driver) feeds one with set().
#include "platform/engine/Math.h"

namespace mk {

class Accelerometer {
  public:
    static Vec3 acceleration();
    static void set(Vec3 value);
};

} // namespace mk
