/*
 * Counts direction reversals of the acceleration in the (x, y) plane and runs a callback once
 * enough have followed each other in time. WaitingShake arms the detector and clears its state;
 * update() then compares each frame's direction with the one at the last counted swing. A pause
 * that is too long starts the count again from the current direction.
 */
#include "common/ShakeDetector.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/services/Accelerometer.h"
#include "platform/storage/Log.h"

namespace mk {

MK_COMPONENT(ShakeDetector,
             .field("numChangeAccelerationToShake", &ShakeDetector::numChangeAccelerationToShake)
                 .field("maxTimeToChangeAcceleration", &ShakeDetector::maxTimeToChangeAcceleration)
                 .field("minAngleChangeAcceleration", &ShakeDetector::minAngleChangeAcceleration));

float ShakeDetector::now() const {
    return float(engine().time().unscaledTime);
}

Vec3 ShakeDetector::GetAcceleration() const {
    return Accelerometer::acceleration();
}

float ShakeDetector::signedAngle(Vec2 a, Vec2 b) {
    double la = std::sqrt(double(a.x) * a.x + double(a.y) * a.y);
    double lb = std::sqrt(double(b.x) * b.x + double(b.y) * b.y);
    double denom = la * lb;
    // A vector of about zero length has no direction, and dividing by it would break the cosine.
    if (denom < 1e-15) return 0;
    // Rounding can push the quotient just past 1, where acos gives NaN.
    double dot = std::clamp((double(a.x) * b.x + double(a.y) * b.y) / denom, -1.0, 1.0);
    double angle = std::acos(dot) * 180.0 / std::numbers::pi;
    double cross = double(a.x) * b.y - double(a.y) * b.x;
    // The cross product gives the turning sense: from (1, 0) to (0, 1) it is 1, so the result is
    // +90; swapped, it is -90.
    return float(cross >= 0 ? angle : -angle);
}

void ShakeDetector::WaitingShake(std::function<void()> action) {
    actionShake = std::move(action);
    running = true;
    lastAcceleration = {0, -1};
    lastTimeChangeAcceleration = now();
    numChangeAcceleration = 0;
    lastAngle = 0;
}

void ShakeDetector::update() {
    if (!running) return;
    float t = now();
    Vec3 acc = GetAcceleration();
    Vec2 a{acc.x, acc.y};
    if (t - lastTimeChangeAcceleration >= maxTimeToChangeAcceleration) {
        lastAcceleration = a;
        lastTimeChangeAcceleration = t;
        numChangeAcceleration = 0;
        lastAngle = 0;
    }
    float angle = signedAngle(a, lastAcceleration);
    // The sign must flip between counted swings: +40 then -50 counts, +40 then +50 does not.
    // lastAngle 0 lets the first swing go either way. Each counted swing restarts the time limit,
    // so it applies between swings, not to the whole shake.
    if (lastAngle * angle <= 0 && std::fabs(angle) > minAngleChangeAcceleration &&
        t - lastTimeChangeAcceleration < maxTimeToChangeAcceleration) {
        ++numChangeAcceleration;
        lastAcceleration = a;
        lastTimeChangeAcceleration = t;
        lastAngle = angle;
    }
    if (numChangeAcceleration >= numChangeAccelerationToShake) {
        Log::debug("Shake Detected");
        if (actionShake) actionShake();
    }
}

} // namespace mk
