#pragma once
// Detects a device shake: within a window of maxTimeToChangeAcceleration seconds (unscaled), the
// acceleration's (x, y) direction must swing back and forth numChangeAccelerationToShake times by
// more than minAngleChangeAcceleration degrees. While the count is reached, actionShake runs every
// frame until the window expires (callers debounce).
#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace mk {

class ShakeDetector : public Component {
  public:
    int numChangeAccelerationToShake = 3;  // authored
    float maxTimeToChangeAcceleration = 1; // authored, seconds
    float minAngleChangeAcceleration = 30; // authored, degrees

    Vec2 lastAcceleration{0, -1};
    float lastTimeChangeAcceleration = 0;
    std::function<void()> actionShake;
    bool running = false;
    int numChangeAcceleration = 0;
    float lastAngle = 0;

    void WaitingShake(std::function<void()> action);
    void Stop() { running = false; }
    Vec3 GetAcceleration() const;
    void update() override;

    // Signed angle in degrees from a to b (0 when either is about zero).
    static float signedAngle(Vec2 a, Vec2 b);

  private:
    float now() const;
};

} // namespace mk
