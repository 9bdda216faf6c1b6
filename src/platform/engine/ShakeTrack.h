#pragma once
// Offsets of a shake or a punch: a sequence of points visited over equal times, starting and ending at
// zero, so the shaken value comes back to where it started.
#include <vector>

#include "platform/engine/Math.h"

namespace mk {

class Random;

struct ShakeOptions {
    int vibrato = 10;            // shakes per second of the duration (at least 2 in all)
    float randomness = 90;       // degrees of deviation from reversing the direction each shake (0..180)
    bool snapping = false;       // offsets rounded to whole units
    bool fadeOut = true;         // strength falls linearly to 0 over the shake
    bool fullRandomness = false; // every shake in a fresh random direction instead of a near reversal
};

class ShakeTrack {
  public:
    ShakeTrack() = default;
    // Strength per axis (world units for positions, degrees for rotations).
    static ShakeTrack shake(Vec3 strength, float duration, const ShakeOptions& options, Random& random);
    // Punch: first towards +punch, then back past zero by elasticity (0..1) of the amplitude, decaying.
    static ShakeTrack punch(Vec3 punch, float duration, int vibrato, float elasticity);

    // Offset at progress t (0..1); exactly zero at 0 and 1.
    Vec3 at(float t) const;
    const std::vector<Vec3>& points() const { return points_; }

  private:
    std::vector<Vec3> points_; // first and last are zero
};

} // namespace mk
